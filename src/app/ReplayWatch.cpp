/*
 * Spends watching time on scene frames according to the playback's phase: set-up in quick batches,
 * the match from a time budget, then the result.
 */
#include "app/ReplayWatch.h"

#include <algorithm>

#include "debug/ReplayPlayback.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace app {

void ReplayWatch::Advance(engine::Scene& scene, float wallSeconds) {
  if (paused_) return;
  if (!playback_.InMatch() && !playback_.Finished()) {
    for (int i = 0; i < kSetupFramesPerShown && !playback_.InMatch(); ++i) {
      scene.RunFrame(playback_.NextFrame(engine::Time::kFixedDeltaTime));
    }
    return;
  }
  if (playback_.InMatch()) {
    owed_ += static_cast<double>(wallSeconds) * speed_;
    for (int n = 0; n < kMostFramesPerShown && playback_.InMatch(); ++n) {
      const float next = playback_.NextDelta();
      // What is too little for the next frame stays owed: at speed 0.5 with 0.02 s frames, 0.01
      // runs nothing, then 0.02 runs one.
      if (next > owed_) break;
      owed_ -= next;
      scene.RunFrame(playback_.NextFrame(next));
    }
    owed_ = std::min(owed_, static_cast<double>(engine::Time::kMaximumDeltaTime));
    return;
  }
  afterEnd_ += wallSeconds;
  scene.RunFrame(wallSeconds);
}

}  // namespace app

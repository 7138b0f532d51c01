#include <gtest/gtest.h>

#include <optional>

#include "app/ReplayWatch.h"
#include "base/replay/MatchReplay.h"
#include "content/GameScene.h"
#include "debug/Autoplay.h"
#include "debug/ReplayPlayback.h"
#include "engine/platform/DataPath.h"
#include "support/SceneFixture.h"

namespace {

using QelBase::Replay::MatchReplay;

// A replay watched in the window: its frames run at the speed asked for, none while paused, and
// the watching ends a while after the match's result.
class ReplayWatchTest : public testing_support::SceneFixture {
 protected:
  static constexpr float kShown = 1.0f / 60;  // the display's frame

  // One match the game plays by itself, at the simulator's one step a frame.
  MatchReplay Recorded() {
    content::GameSceneOptions options;
    options.rivals = 3;
    content::BuildGameScene(scene(), options);
    debug::StartAutoplay();
    SetFrameSeconds(0.02f);
    const QelBase::Replay::ReplayRing ring(DataDir());
    for (int i = 0; i < 20000 && !ring.Newest(); ++i) Frames(1);
    EXPECT_TRUE(ring.Newest());
    return debug::ReplayPlayback::Load("last", DataDir());
  }

  debug::ReplayPlayback& Watch(const MatchReplay& replay) {
    Restart();
    engine::DataPath::SetDirectory(DataDir() / "watching");
    content::BuildGameScene(scene(), content::ReplaySceneOptions(replay));
    return debug::ReplayPlayback::Attach(replay);
  }
};

TEST_F(ReplayWatchTest, PlaysAtItsSpeedAndHoldsWhilePaused) {
  const MatchReplay replay = Recorded();
  ASSERT_GT(replay.frames.size(), 200u);
  struct Case {
    const char* name;
    double speed;
    bool paused;
    int frames;  // recorded frames of 0.02 s in a second of watching
  };
  const Case cases[] = {{"as played", 1, false, 50}, {"twice as fast", 2, false, 100}, {"half as fast", 0.5, false, 25},
                        {"paused", 1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    debug::ReplayPlayback& playback = Watch(replay);
    app::ReplayWatch watch(playback, c.speed);
    for (int i = 0; i < 2000 && !playback.InMatch(); ++i) watch.Advance(scene(), kShown);
    ASSERT_TRUE(playback.InMatch()) << "the set-up before the countdown never ended";
    if (c.paused) watch.TogglePause();
    const int before = playback.framesPlayed();
    for (int i = 0; i < 60; ++i) watch.Advance(scene(), kShown);
    EXPECT_NEAR(playback.framesPlayed() - before, c.frames, 1);
  }
  // Fast, to its end: as recorded, and over once the result has had its seconds.
  debug::ReplayPlayback& playback = Watch(replay);
  app::ReplayWatch watch(playback, 10);
  int shown = 0;
  while (!watch.Over() && shown < 20000) {
    watch.Advance(scene(), kShown);
    ++shown;
  }
  EXPECT_TRUE(playback.Finished());
  EXPECT_FALSE(playback.difference());
  EXPECT_TRUE(watch.Over());
}

}  // namespace

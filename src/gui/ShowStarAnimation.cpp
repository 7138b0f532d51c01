#include "gui/ShowStarAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "gui/CosmeticRandom.h"
#include "services/GameSounds.h"

void ShowStarAnimation::PlayLocal(engine::Vector3 start, engine::Vector3 goal) {
  engine::Transform& star = transform();
  star.setLocalPosition(start);
  const engine::Vector2 r = gui::CosmeticRandom::InsideUnitCircle();
  const engine::Vector3 hop{r.x * startCircleDistance, r.y * startCircleDistance, 0};
  // Frames count from 1 again in the next run: what was heard last is forgotten with the run.
  static int heardFrame = -kFramesBetweenSounds;
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    engine::RunState::OnReset([] {
      heardFrame = -kFramesBetweenSounds;
      resetRegistered = false;
    });
  }
  const int frame = engine::Time::frameCount();
  if (frame - heardFrame >= kFramesBetweenSounds || frame < heardFrame) {
    heardFrame = frame;
    GameSounds::Play(GameSounds::kStarFly, 0.7f, 0.9f + 0.3f * gui::CosmeticRandom::Value());
  }
  engine::Tween::LocalMove(star, hop, kHopSeconds)
      .SetRelative()
      .SetEase(engine::Ease::OutQuint)
      .OnComplete([this, goal] {
        engine::Tween::LocalMove(transform(), goal, kFlightSeconds).OnComplete([this] {
          OnComplete.Invoke();
          engine::Destroy(gameObject());
        });
      });
}

#include "gui/ShowStarAnimation.h"

#include "engine/core/GameObject.h"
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
  static int heardFrame = -kFramesBetweenSounds;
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

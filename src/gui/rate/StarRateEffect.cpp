/*
 * Swaps a star's sprite and tint, and plays a short scale pop when an unlit star is lit with
 * animation.
 */
#include "gui/rate/StarRateEffect.h"

#include <utility>

#include "base/ExtBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace QelStore::Rate {

// The factor 2 matches a kPopSeconds of 0.5: u falls from 1 to 0 over the pop, so t = 0.25 gives
// 1.025.
float StarRateEffect::PopScale(float t) {
  const float u = 1 - 2 * t;
  return 1 + kPopScale * u * u;
}

void StarRateEffect::SetSprite(std::shared_ptr<const engine::Sprite> s, engine::Color color) {
  if (!sprite) return;
  sprite->sprite = std::move(s);
  sprite->color = color;
}

void StarRateEffect::Activate(std::shared_ptr<const engine::Sprite> s, engine::Color color, bool animate) {
  SetSprite(std::move(s), color);
  if (!isActive && animate) {
    // Deactivate leaves a running pop alone, so a quick relight must stop it before two routines
    // write the scale.
    if (pop_) StopCoroutine(pop_);
    pop_ = QelBase::ExtBehaviour::DoOnEveryFrame(
        *this, kPopSeconds, [this](float t) { transform().setLocalScale(PopScale(t)); },
        [this] {
          transform().setLocalScale(1.0f);
          pop_ = {};
        });
  }
  isActive = true;
}

void StarRateEffect::Deactivate(std::shared_ptr<const engine::Sprite> s, engine::Color color) {
  SetSprite(std::move(s), color);
  isActive = false;
}

}  // namespace QelStore::Rate

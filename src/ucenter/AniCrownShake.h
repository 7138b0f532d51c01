#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

// The winner's crown: hidden until a won match reaches Success, then pops up over 1 s and turns
// at 90 degrees per second through Success, Result and the roulette; hidden again when the game
// goes back to the title.
class AniCrownShake : public engine::Component {
 public:
  static constexpr float kPopSeconds = 1.0f;
  static constexpr float kDegreesPerSecond = 90.0f;

 protected:
  void Start() override;

 private:
  void Turn();
  engine::Tween pop_;
};

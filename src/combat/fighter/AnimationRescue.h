#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/PositionConstraint.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

// The claw that lifts a fallen fighter back onto the field. Its position constraint (usually on
// a rig above the claw) keeps it over the fighter; the claw itself moves along its local y.
class AnimationRescue : public engine::Component {
 public:
  engine::Ref<engine::PositionConstraint> playerConstraint;
  engine::Ref<engine::Transform> arm1;
  engine::Ref<engine::Transform> arm2;
  float openAngle = 40;    // degrees
  float handleAngle = 20;  // degrees

  // Local heights of the claw: where it appears, where it holds the fighter, where it leaves to.
  static constexpr float kAppearHeight = 10;
  static constexpr float kHoldHeight = 2;
  static constexpr float kLeaveHeight = 15;

  // Comes down over the fighter and closes on it.
  void Rescue();
  // Lets go and flies off, then hides.
  void Bye();

 protected:
  void Start() override;

 private:
  void SetArms(float angle);

  engine::Tween move_;
  bool inUse_ = false;  // between Rescue and the end of Bye
};

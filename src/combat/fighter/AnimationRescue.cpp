#include "combat/fighter/AnimationRescue.h"

#include "engine/core/GameObject.h"

void AnimationRescue::Start() {
  // A claw first switched on by a rescue keeps showing.
  if (!inUse_) gameObject().SetActive(false);
}

void AnimationRescue::SetArms(float angle) {
  if (arm1) arm1->setLocalEulerAngles({0, 0, angle});
  if (arm2) arm2->setLocalEulerAngles({0, 0, -angle});
}

void AnimationRescue::Rescue() {
  inUse_ = true;
  gameObject().SetActive(true);
  if (playerConstraint) playerConstraint->constraintActive = true;
  SetArms(openAngle);
  // A leave still under way would hide the claw in the middle of this rescue.
  move_.Kill();
  transform().setLocalPosition({0, kAppearHeight, 0});
  move_ = engine::Tween::LocalMoveY(transform(), kHoldHeight, 0.1f).OnComplete([this] { SetArms(handleAngle); });
}

void AnimationRescue::Bye() {
  if (playerConstraint) playerConstraint->constraintActive = false;
  SetArms(openAngle);
  move_.Kill();
  move_ = engine::Tween::LocalMoveY(transform(), kLeaveHeight, 1.0f)
              .SetEase(engine::Ease::InCubic)
              .OnComplete([this] {
                inUse_ = false;
                gameObject().SetActive(false);
              });
}

#include "combat/input/NewbieSwipeCtrl.h"

#include "engine/platform/Input.h"

using engine::Input;
using engine::Vector3;

void NewbieSwipeCtrl::Update() {
  const engine::Vector2 steer = Input::steering();
  if (steer.sqrMagnitude() > 0) {
    steeredByKeys_ = true;
    Direction(Vector3{steer.x, 0, steer.y});
    return;
  }
  if (steeredByKeys_) {
    steeredByKeys_ = false;
    Direction(Vector3{});
  }
  const engine::Vector2 pointer = Input::pointerPosition();
  const Vector3 at{pointer.x, pointer.y, 0};
  if (Input::GetPointerDown()) currentPos = prevPos = at;
  if (Input::GetPointer()) {
    prevPos = currentPos;
    currentPos = at;
  }
  // Also when the press began on a button: a lifted finger never leaves the fighter running.
  if (Input::GetPointerUp()) {
    prevPos = currentPos;
    Direction(Vector3{});
  }
  Direction(Direction() + Vector3{(currentPos.x - prevPos.x) * sensitivity, 0, (currentPos.y - prevPos.y) * sensitivity});
}

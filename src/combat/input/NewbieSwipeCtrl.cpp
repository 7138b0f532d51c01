#include "combat/input/NewbieSwipeCtrl.h"

#include "combat/input/PlayerTape.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"

using engine::Input;
using engine::Vector3;

engine::Vector3 NewbieSwipeCtrl::OnGround(engine::Vector2 screen) const {
  Vector3 right{1, 0, 0};
  Vector3 ahead{0, 0, 1};
  if (const engine::Transform* eye = view.get()) {
    Vector3 r = eye->right();
    r.y = 0;
    if (r.magnitude() > 1e-4f) {
      right = r.normalized();
      // Away from the view along the ground: right turned a quarter the other way about up,
      // which holds also for a camera looking straight down (its forward has no ground part).
      ahead = {-right.z, 0, right.x};
    }
  }
  return right * screen.x + ahead * screen.y;
}

void NewbieSwipeCtrl::Update() {
  Steer();
  // Through the player's tape, which records the steering or, in a replay, gives the recorded one.
  Direction(PlayerTape::Steer(Direction()));
}

void NewbieSwipeCtrl::Steer() {
  const engine::Vector2 steer = Input::steering();
  if (steer.sqrMagnitude() > 0) {
    steeredByKeys_ = true;
    Direction(OnGround(steer));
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
  Direction(Direction() + OnGround({(currentPos.x - prevPos.x) * sensitivity, (currentPos.y - prevPos.y) * sensitivity}));
}

#pragma once

#include "combat/input/IRimeholtInput.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

// The player's steering input: a virtual stick pushed by dragging a finger anywhere on the
// screen. A drag of 1 / sensitivity pixels pushes the stick its full length, holding still
// keeps the push, lifting stops. The arrow keys, WASD or a controller's stick push it too,
// straight, while held.
//
// Both steer as seen on the screen: right is the view's right and up is away from the view,
// along the ground, for whichever way the camera looks. Without a view, screen x steers along
// world x and screen y along world z.
class NewbieSwipeCtrl : public IRimeholtInput {
 public:
  float sensitivity = 0.01f;  // stick units per pixel
  engine::Vector3 prevPos{};  // pointer positions, screen pixels
  engine::Vector3 currentPos{};
  engine::Ref<engine::Transform> view;  // the camera the player looks through

  // The ground direction that a push along screen right (x) and screen up (y) steers to.
  engine::Vector3 OnGround(engine::Vector2 screen) const;

 protected:
  void Update() override;

 private:
  void Steer();
  bool steeredByKeys_ = false;
};

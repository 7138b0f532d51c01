#pragma once

#include "combat/input/IRimeholtInput.h"
#include "engine/core/Math.h"

// The player's steering input: a virtual stick pushed by dragging a finger anywhere on the
// screen. Screen x steers along world x and screen y along world z; a drag of 1 / sensitivity
// pixels pushes the stick its full length, holding still keeps the push, lifting stops. The
// arrow keys, WASD or a controller's stick push it too, straight, while held.
class NewbieSwipeCtrl : public IRimeholtInput {
 public:
  float sensitivity = 0.01f;  // stick units per pixel
  engine::Vector3 prevPos{};  // pointer positions, screen pixels
  engine::Vector3 currentPos{};

 protected:
  void Update() override;

 private:
  bool steeredByKeys_ = false;
};

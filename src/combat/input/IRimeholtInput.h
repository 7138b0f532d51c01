#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A steering input: one direction vector, never longer than 1, that a fighter reads in its
// physics step. Filled by touch drags for the player and by a behaviour for a rival.
class IRimeholtInput : public engine::Component {
 public:
  engine::Vector3 Direction() const { return direction; }
  // A longer vector is shortened to unit length.
  void Direction(engine::Vector3 value) {
    direction = value.magnitude() > 1.0f ? value.normalized() : value;
  }

 protected:
  engine::Vector3 direction{};
};

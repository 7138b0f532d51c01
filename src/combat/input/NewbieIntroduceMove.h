#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

// The tutorial finger: sweeps a figure of eight, width wide and height high, to show the drag.
class NewbieIntroduceMove : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> Finger;
  float animationSpeed = 0.01f;  // radians per frame
  float width = 180;
  float height = 80;
  float t = 0;  // phase, radians

 protected:
  void Update() override;
};

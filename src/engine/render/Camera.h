#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Looks along its object's forward (+z). Screen points are pixels from the bottom-left corner
// of engine::Screen, with z the distance in front of the camera along its forward.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

  Camera();
  ~Camera() override;

  // The first active camera tagged "MainCamera" in the active scene, or null.
  static Camera* main();

  float aspect() const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

}  // namespace engine

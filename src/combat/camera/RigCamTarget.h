#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Carries the camera after a target at the offset it first found, backing off as the target
// grows: at scale s the distance is defaultDistance * (ratioBySize * s + 1). It never turns, so
// what is mounted on it keeps its orientation. Switched on and off by enabling the component.
//
// The point it follows can be kept within bounds (a height range, a distance from the world's
// vertical axis): a target thrown high, far or down into the depths then leaves the picture
// instead of taking the camera along to an empty sky or sea. A shake adds a short, fading
// jolt on top of the follow.
class RigCamTarget : public engine::Component {
 public:
  static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

  engine::Ref<engine::GameObject> Target;
  float ratioBySize = 1;
  engine::Vector3 defaultDir{};
  float defaultDistance = 0;
  float currentDistance = 0;
  // Bounds of the followed point; unbounded unless the scene sets them.
  float minFollowHeight = -kUnbounded;
  float maxFollowHeight = kUnbounded;
  float maxFollowRadius = kUnbounded;

  void ChangeTarget(engine::GameObject* newTarget) { Target = newTarget; }
  // A jolt of up to `amplitude` units that fades out over `seconds`; a new shake replaces one
  // under way when it is stronger than what is left of it.
  void Shake(float amplitude, float seconds);
  // The point followed for a target standing at `p`.
  engine::Vector3 FollowPoint(engine::Vector3 p) const;
  // The shake's offset now (zero when none is under way).
  engine::Vector3 ShakeOffset() const;

 protected:
  void LateUpdate() override;

 private:
  // The offset is taken once per run, on the first frame the rig runs with a target: before
  // there is one, there is nothing to measure from.
  bool measured_ = false;
  float shakeAmplitude_ = 0;
  float shakeSeconds_ = 0;
  double shakeStart_ = 0;
};

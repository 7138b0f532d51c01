#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Carries the camera after a target at the offset it first found, backing off as the target
// grows: at scale s the distance is defaultDistance * (ratioBySize * s + 1). It never turns, so
// what is mounted on it keeps its orientation. Switched on and off by enabling the component.
class RigCamTarget : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Target;
  float ratioBySize = 1;
  engine::Vector3 defaultDir{};
  float defaultDistance = 0;
  float currentDistance = 0;

  void ChangeTarget(engine::GameObject* newTarget) { Target = newTarget; }

 protected:
  void LateUpdate() override;

 private:
  // The offset is taken once per run, on the first frame the rig runs with a target: before
  // there is one, there is nothing to measure from.
  bool measured_ = false;
};

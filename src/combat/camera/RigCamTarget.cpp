#include "combat/camera/RigCamTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void RigCamTarget::LateUpdate() {
  engine::GameObject* target = Target.get();
  if (!target) return;
  engine::Transform& rig = transform();
  const engine::Transform& aim = target->transform();
  if (!measured_) {
    measured_ = true;
    engine::Vector3 offset = rig.position() - aim.position();
    float length = offset.magnitude();
    defaultDistance = length * (1 - ratioBySize);
    defaultDir = length > 1e-5f ? offset / length : engine::Vector3{};
    currentDistance = defaultDistance;
  }
  currentDistance = defaultDistance * (ratioBySize * aim.localScale().x + 1);
  rig.setPosition(aim.position() + defaultDir * currentDistance);
}

#include "combat/camera/RigCamTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

engine::Vector3 RigCamTarget::FollowPoint(engine::Vector3 p) const {
  p.y = std::clamp(p.y, minFollowHeight, std::max(minFollowHeight, maxFollowHeight));
  const float radius = std::hypot(p.x, p.z);
  if (radius > maxFollowRadius && radius > 0) {
    p.x *= maxFollowRadius / radius;
    p.z *= maxFollowRadius / radius;
  }
  return p;
}

void RigCamTarget::Shake(float amplitude, float seconds) {
  if (amplitude <= 0 || seconds <= 0) return;
  if (ShakeOffset().magnitude() > amplitude) return;
  shakeAmplitude_ = amplitude;
  shakeSeconds_ = seconds;
  shakeStart_ = engine::Time::time();
}

engine::Vector3 RigCamTarget::ShakeOffset() const {
  if (shakeSeconds_ <= 0) return {};
  const float t = static_cast<float>(engine::Time::time() - shakeStart_);
  if (t < 0 || t >= shakeSeconds_) return {};
  // Fast sines of unrelated frequencies: it looks random without drawing from the game's random
  // source, which the matches' outcomes depend on. Bounded by the amplitude on each axis.
  const float fade = 1 - t / shakeSeconds_;
  const float a = shakeAmplitude_ * fade * fade;
  return {a * std::sin(t * 71.0f), a * 0.6f * std::sin(t * 53.0f + 1.3f), a * 0.5f * std::sin(t * 61.0f + 2.1f)};
}

void RigCamTarget::LateUpdate() {
  engine::GameObject* target = Target.get();
  if (!target) return;
  engine::Transform& rig = transform();
  const engine::Transform& aim = target->transform();
  if (!measured_) {
    measured_ = true;
    engine::Vector3 offset = rig.position() - FollowPoint(aim.position());
    float length = offset.magnitude();
    defaultDistance = length * (1 - ratioBySize);
    defaultDir = length > 1e-5f ? offset / length : engine::Vector3{};
    currentDistance = defaultDistance;
  }
  currentDistance = defaultDistance * (ratioBySize * aim.localScale().x + 1);
  rig.setPosition(FollowPoint(aim.position()) + defaultDir * currentDistance + ShakeOffset());
}

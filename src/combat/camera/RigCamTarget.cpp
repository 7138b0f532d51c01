#include "combat/camera/RigCamTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

engine::Vector3 RigCamTarget::FollowPoint(engine::Vector3 p) const {
  p.y = std::clamp(p.y, minFollowHeight, std::max(minFollowHeight, maxFollowHeight));
  const float radius = std::hypot(p.x, p.z);
  if (radius > maxFollowRadius && radius > 0) {
    p.x *= maxFollowRadius / radius;
    p.z *= maxFollowRadius / radius;
  }
  return p;
}

void RigCamTarget::ChangeTarget(engine::GameObject* newTarget) {
  Target = newTarget;
  backOff_ = 0;
}

float RigCamTarget::BackOffFor(engine::Vector3 eye, engine::Vector3 feet, engine::Vector3 top) const {
  const engine::Camera* camera = view.get();
  if (!camera || camera->orthographic) return 0;
  const engine::Quaternion toView = engine::Quaternion::Inverse(camera->transform().rotation());
  const float tanHalf = std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
  const float tanDown = tanHalf * viewMargin;
  const float tanUp = tanHalf * viewMarginAbove;
  const float tanAcross = tanDown * camera->aspect();
  if (tanUp <= 0 || tanDown <= 0 || tanAcross <= 0) return 0;
  float back = 0;
  for (const engine::Vector3& point : {feet, top}) {
    const engine::Vector3 p = toView * (point - eye);
    // Going back along the line of sight adds to the depth only: the point is inside once its
    // depth reaches what its offsets from the middle need.
    const float depth = std::max(std::abs(p.x) / tanAcross, p.y > 0 ? p.y / tanUp : -p.y / tanDown);
    back = std::max(back, depth - p.z);
  }
  return back;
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
  const engine::Vector3 feet = aim.position();
  engine::Vector3 followed = FollowPoint(feet);
  float back = 0;
  if (view) {
    const engine::Vector3 top = feet + engine::Vector3::up() * (targetHeight * aim.localScale().x);
    back = BackOffFor(followed + defaultDir * currentDistance, feet, top);
    if (back > maxBackOff) {
      // Beyond the farthest back-off: the followed point gives way toward the target, no
      // further than it must for the target to fit at that back-off.
      const engine::Vector3 bound = followed;
      float inside = 1, outside = 0;
      for (int i = 0; i < 12; ++i) {
        const float t = (inside + outside) / 2;
        const engine::Vector3 at = engine::Vector3::Lerp(bound, feet, t);
        (BackOffFor(at + defaultDir * currentDistance, feet, top) <= maxBackOff ? inside : outside) = t;
      }
      followed = engine::Vector3::Lerp(bound, feet, inside);
      back = std::min(maxBackOff, BackOffFor(followed + defaultDir * currentDistance, feet, top));
    }
  }
  if (back >= backOff_ || backOffEaseSeconds <= 0) {
    backOff_ = back;
  } else {
    const float keep = std::exp(-engine::Time::deltaTime() / backOffEaseSeconds);
    backOff_ = back + (backOff_ - back) * keep;
  }
  const engine::Vector3 lineOfSight = view ? view->transform().forward() : engine::Vector3{};
  rig.setPosition(followed + defaultDir * currentDistance - lineOfSight * backOff_ + ShakeOffset() + ViewShiftOffset(feet));
}

engine::Vector3 RigCamTarget::ViewShiftOffset(engine::Vector3 at) const {
  const engine::Camera* camera = view.get();
  if (!viewShift || !camera) return {};
  const engine::Vector2 shift = viewShift();
  if (shift.x == 0 && shift.y == 0) return {};
  const engine::Transform& eye = camera->transform();
  // The picture's half height where the target stands; moving the camera one way moves what
  // it sees the other.
  float halfHeight = camera->orthographicSize;
  if (!camera->orthographic) {
    const float depth = engine::Vector3::Dot(at - eye.position(), eye.forward());
    if (depth <= 0) return {};
    halfHeight = depth * std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
  }
  const float halfWidth = halfHeight * camera->aspect();
  return eye.right() * (-2 * shift.x * halfWidth) + eye.up() * (-2 * shift.y * halfHeight);
}

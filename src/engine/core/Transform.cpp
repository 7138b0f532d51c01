#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
// Shared by every transform, so that a version is never reused by another pose of the same one.
std::uint64_t lastWorldVersion = 0;
}  // namespace

void Transform::Recompute() const {
  // The same expressions, in the same order, as reading each value through the parent, so a
  // cached value is bit for bit the value computed afresh.
  if (parent_) {
    const WorldCache& p = parent_->World();
    world_.position = p.position + p.rotation * Vector3::Scale(p.scale, localPosition_);
    world_.rotation = (p.rotation * localRotation_).normalized();
    world_.scale = Vector3::Scale(p.scale, localScale_);
  } else {
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  world_.valid = true;
}

void Transform::Invalidate() {
  // Below a transform without world values nothing has them either (a child's are computed
  // from its parent's), so the walk stops there; a version is taken when values are dropped,
  // which is the first change after any reader saw them.
  if (!world_.valid && world_.version != 0) return;
  world_.valid = false;
  world_.version = ++lastWorldVersion;
  for (Transform* child : children_) child->Invalidate();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Invalidate();
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
    localScale_ = {worldScale.x * SafeInverse(parentScale.x), worldScale.y * SafeInverse(parentScale.y),
                   worldScale.z * SafeInverse(parentScale.z)};
    Invalidate();
  }
  gameObject().UpdateActiveInHierarchy();
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Invalidate();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* child : children_) {
    if (child->gameObject().name() == childName) return child;
  }
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::setPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Invalidate();
}

void Transform::setRotation(Quaternion world) {
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).normalized() : world.normalized();
  Invalidate();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const WorldCache& w = World();
  return w.position + w.rotation * Vector3::Scale(w.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const WorldCache& w = World();
  Vector3 s = w.scale;
  Vector3 local = Quaternion::Inverse(w.rotation) * (world - w.position);
  return {local.x * SafeInverse(s.x), local.y * SafeInverse(s.y), local.z * SafeInverse(s.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
  Vector3 direction = worldTarget - position();
  if (direction.sqrMagnitude() > 1e-12f) setRotation(Quaternion::LookRotation(direction, up));
}

}  // namespace engine

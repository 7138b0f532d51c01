#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale relative to the parent. y is up; forward is local +z, right is
// local +x.
class Transform : public Component {
 public:
  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays (the default), like re-parenting in an editor.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  Transform* Find(std::string_view childName) const;  // direct children only
  Transform& root();

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) {
    localPosition_ = p;
    Invalidate();
  }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Invalidate();
  }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) {
    localScale_ = s;
    Invalidate();
  }
  void setLocalScale(float uniform) { setLocalScale(Vector3{uniform, uniform, uniform}); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 deg) {
    localRotation_ = Quaternion::Euler(deg);
    Invalidate();
  }

  // World values are kept until this transform or one above it changes.
  Vector3 position() const { return World().position; }
  void setPosition(Vector3 world);
  Quaternion rotation() const { return World().rotation; }
  void setRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 deg) { setRotation(Quaternion::Euler(deg)); }
  Vector3 lossyScale() const { return World().scale; }
  // Changes whenever the world pose or scale may have changed (a change here or above); equal
  // values mean the world values read before are still the world values.
  std::uint64_t worldVersion() const { return World().version; }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void setForward(Vector3 direction) { setRotation(Quaternion::LookRotation(direction)); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

  void Translate(Vector3 worldDelta) { setPosition(position() + worldDelta); }
  void Rotate(Vector3 eulerDeg) {
    localRotation_ = (localRotation_ * Quaternion::Euler(eulerDeg)).normalized();
    Invalidate();
  }
  void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());

 private:
  friend class GameObject;
  friend class Scene;
  void DetachFromParent();

  struct WorldCache {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    std::uint64_t version = 0;
    bool valid = false;
  };
  const WorldCache& World() const {
    if (!world_.valid) Recompute();
    return world_;
  }
  void Recompute() const;
  // Drops the world values of this transform and everything below it.
  void Invalidate();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  mutable WorldCache world_;
};

}  // namespace engine

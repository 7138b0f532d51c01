#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
std::vector<RectTransform*>& LiveElements() {
  static std::vector<RectTransform*> elements;
  return elements;
}
}  // namespace

RectTransform::RectTransform() { LiveElements().push_back(this); }

RectTransform::~RectTransform() {
  std::vector<RectTransform*>& elements = LiveElements();
  elements.erase(std::find(elements.begin(), elements.end(), this));
}

const std::vector<RectTransform*>& RectTransform::All() { return LiveElements(); }
namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::size() const {
  RectTransform* parent = parentRect();
  if (!parent) return SizeWithin(nullptr);
  const Vector2 parentSize = parent->size();
  return SizeWithin(&parentSize);
}

Vector2 RectTransform::SizeWithin(const Vector2* parentSize) const {
  Vector2 span = parentSize ? Mul(anchorMax - anchorMin, *parentSize) : Vector2{};
  return span + sizeDelta;
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* parent = parentRect();
  if (!parent) return {};
  Vector2 parentSize = parent->size();
  Vector2 parentMin = -Mul(parent->pivot, parentSize);
  Vector2 anchorAtPivot = anchorMin + Mul(anchorMax - anchorMin, pivot);
  return parentMin + Mul(anchorAtPivot, parentSize);
}

void RectTransform::FollowAnchors() const {
  Vector2 reference = AnchorReference();
  if (reference == appliedReference_) return;
  Vector3 p = transform().localPosition();
  transform().setLocalPosition({p.x + reference.x - appliedReference_.x, p.y + reference.y - appliedReference_.y, p.z});
  appliedReference_ = reference;
}

Vector2 RectTransform::anchoredPosition() const {
  FollowAnchors();
  Vector3 p = transform().localPosition();
  return Vector2{p.x, p.y} - appliedReference_;
}

void RectTransform::setAnchoredPosition(Vector2 position) {
  FollowAnchors();
  Vector3 p = transform().localPosition();
  transform().setLocalPosition({position.x + appliedReference_.x, position.y + appliedReference_.y, p.z});
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta, pivot); }

void RectTransform::setOffsetMin(Vector2 offset) {
  Vector2 change = offset - offsetMin();
  sizeDelta -= change;
  setAnchoredPosition(anchoredPosition() + Mul(change, Vector2{1, 1} - pivot));
}

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta, Vector2{1, 1} - pivot); }

void RectTransform::setOffsetMax(Vector2 offset) {
  Vector2 change = offset - offsetMax();
  sizeDelta += change;
  setAnchoredPosition(anchoredPosition() + Mul(change, pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  RectTransform* parent = parentRect();
  Vector2 parentSize = parent ? parent->size() : Vector2{};
  if (axis == Axis::Horizontal) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize.x;
  else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize.y;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const bool horizontal = edge == Edge::Left || edge == Edge::Right;
  const bool far = edge == Edge::Right || edge == Edge::Top;
  Vector2 position = anchoredPosition();
  const float anchor = far ? 1.0f : 0.0f;
  if (horizontal) {
    anchorMin.x = anchorMax.x = anchor;
    sizeDelta.x = size;
    position.x = far ? -inset - size * (1 - pivot.x) : inset + size * pivot.x;
  } else {
    anchorMin.y = anchorMax.y = anchor;
    sizeDelta.y = size;
    position.y = far ? -inset - size * (1 - pivot.y) : inset + size * pivot.y;
  }
  setAnchoredPosition(position);
}

float RectTransform::localRotationZ() const {
  float z = transform().localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

void RectTransform::setLocalRotationZ(float degrees) { transform().setLocalEulerAngles({0, 0, degrees}); }

Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::RectWithin(const Vector2* parentSize) const {
  Vector2 s = SizeWithin(parentSize);
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  RectTransform* parent = parentRect();
  if (!parent) return GetWorldCornersWithin(nullptr, corners);
  const Vector2 parentSize = parent->size();
  GetWorldCornersWithin(&parentSize, corners);
}

void RectTransform::GetWorldCornersWithin(const Vector2* parentSize, Vector3 corners[4]) const {
  Rect r = RectWithin(parentSize);
  corners[0] = transform().TransformPoint({r.x, r.y, 0});
  corners[1] = transform().TransformPoint({r.x, r.y + r.height, 0});
  corners[2] = transform().TransformPoint({r.x + r.width, r.y + r.height, 0});
  corners[3] = transform().TransformPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  // Into the element's own plane, undoing its place, turn and scale on the screen.
  Vector3 local = transform().InverseTransformPoint({screenPoint.x, screenPoint.y, transform().position().z});
  Rect r = rect();
  return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

void RectTransform::OnEnable() { UiSystem::StructureChanged(*this); }
void RectTransform::OnDisable() { UiSystem::StructureChanged(*this); }
void RectTransform::OnDestroy() { UiSystem::StructureChanged(*this); }

}  // namespace engine

#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * e;
  float result = target + (change + temp) * e;
  // Never past the target.
  if ((target - current > 0) == (result > target)) {
    result = target;
    speed = (result - target) / dt;
  }
  return result;
}

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform* ScrollRect::view() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

ScrollRect::Extents ScrollRect::Bounds() const {
  RectTransform* v = view();
  RectTransform* c = content.get();
  const Rect viewBounds = v ? v->rect() : Rect{};
  if (!v || !c) return {viewBounds, {}};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vector3& w : corners) {
    Vector3 p = v->transform().InverseTransformPoint(w);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Content smaller than the view is treated as filling it about its pivot, so that it rests
  // where its pivot puts it rather than at an edge.
  Vector2 size{x1 - x0, y1 - y0};
  Vector2 centre{x0 + size.x * c->pivot.x, y0 + size.y * c->pivot.y};
  for (int axis = 0; axis < 2; ++axis) {
    const float viewSize = axis == 0 ? viewBounds.width : viewBounds.height;
    float& s = Axis(size, axis);
    if (s < viewSize) s = viewSize;
  }
  return {viewBounds, {centre.x - size.x * c->pivot.x, centre.y - size.y * c->pivot.y, size.x, size.y}};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  const auto [v, c] = Bounds();
  if (horizontal) {
    const float min = c.x + delta.x, max = c.x + c.width + delta.x;
    if (min > v.x) offset.x = v.x - min;
    else if (max < v.x + v.width) offset.x = v.x + v.width - max;
  }
  if (vertical) {
    const float min = c.y + delta.y, max = c.y + c.height + delta.y;
    if (max < v.y + v.height) offset.y = v.y + v.height - max;
    else if (min > v.y) offset.y = v.y - min;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 now = c->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (!(position == now)) c->setAnchoredPosition(position);
}

std::optional<Vector2> ScrollRect::LocalCursor(Vector2 screen) const {
  RectTransform* v = view();
  if (!v) return std::nullopt;
  Vector3 p = v->transform().InverseTransformPoint({screen.x, screen.y, v->transform().position().z});
  return Vector2{p.x, p.y};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
  if (!content) return;
  const std::optional<Vector2> start = LocalCursor(eventData.position);
  if (!start) return;
  pointerStart_ = *start;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
  if (!dragging_ || !content) return;
  const std::optional<Vector2> local = LocalCursor(eventData.position);
  if (!local) return;
  Vector2 position = contentStart_ + (*local - pointerStart_);
  // Past an edge the content stretches less and less the further it is pulled.
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    const auto [v, c] = Bounds();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, v.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, v.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& /*eventData*/) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (dt > 0 && !dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = Axis(velocity_, axis);
      if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
        const float from = Axis(position, axis);
        Axis(position, axis) = SmoothDamp(from, from + Axis(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
      } else if (inertia) {
        speed *= std::pow(decelerationRate, dt);
        if (std::fabs(speed) < 1) speed = 0;
        Axis(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      position += CalculateOffset(position - c->anchoredPosition());
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 moved = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, moved, dt * 10);
  }
  const auto [v, b] = Bounds();
  const Vector2 now = c->anchoredPosition();
  if (!hasPrev_ || !(v == prevView_) || !(b == prevContent_) || !(now == prevPosition_)) {
    const bool first = !hasPrev_;
    hasPrev_ = true;
    prevView_ = v;
    prevContent_ = b;
    prevPosition_ = now;
    if (!first) onValueChanged.Invoke(normalizedPosition());
  }
}

Vector2 ScrollRect::normalizedPosition() const {
  const auto [v, c] = Bounds();
  Vector2 result{};
  for (int axis = 0; axis < 2; ++axis) {
    const float viewMin = axis == 0 ? v.x : v.y, contentMin = axis == 0 ? c.x : c.y;
    const float range = (axis == 0 ? c.width - v.width : c.height - v.height);
    if (range <= 0) {
      Axis(result, axis) = viewMin > contentMin ? 1.0f : 0.0f;
      continue;
    }
    Axis(result, axis) = (viewMin - contentMin) / range;
  }
  return result;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  const auto [v, b] = Bounds();
  const float range = axis == 0 ? b.width - v.width : b.height - v.height;
  const float viewMin = axis == 0 ? v.x : v.y, contentMin = axis == 0 ? b.x : b.y;
  const float desiredMin = viewMin - value * range;
  const float move = desiredMin - contentMin;
  // The move is in the viewport's plane; the content hangs right under it, unscaled.
  Vector2 p = c->anchoredPosition();
  Axis(p, axis) += move;
  c->setAnchoredPosition(p);
  velocity_ = {};
}

void ScrollRect::setNormalizedPosition(Vector2 position) {
  SetNormalizedAxis(position.x, 0);
  SetNormalizedAxis(position.y, 1);
}
void ScrollRect::setHorizontalNormalizedPosition(float x) { SetNormalizedAxis(x, 0); }
void ScrollRect::setVerticalNormalizedPosition(float y) { SetNormalizedAxis(y, 1); }

}  // namespace engine

#include "gui/widgets/GUIBaseExt.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace QelGUI {
namespace {

using engine::Graphic;
using engine::RectTransform;
using engine::Vector2;
using Horizontal = GUIBaseExt::HorizontalEdge;
using Vertical = GUIBaseExt::VerticalEdge;

RectTransform* RectOf(const Graphic& graphic) {
  RectTransform* rect = graphic.rectTransform();
  if (!rect) engine::Log::Warning("GUIBaseExt: '" + graphic.name() + "' has no rectangle transform; it reads as zero");
  return rect;
}

// Edges by a pair of anchor values; `low` and `high` name the edges at 0 and 1.
template <class Edge>
Edge EdgeOf(float min, float max, Edge low, Edge middle, Edge high) {
  if (min == 0 && max == 0) return low;
  if (min == 0.5f && max == 0.5f) return middle;
  if (min == 1 && max == 1) return high;
  if (min == 0 && max == 1) return Edge::Stretch;
  return Edge::Custom;
}

template <class Edge>
Edge PivotEdgeOf(float pivot, Edge low, Edge middle, Edge high) {
  if (pivot == 0) return low;
  if (pivot == 0.5f) return middle;
  if (pivot == 1) return high;
  return Edge::Custom;
}

void FillRadial360FromTop(engine::Image& image, float amount) {
  image.type = engine::Image::Type::Filled;
  image.fillMethod = engine::Image::FillMethod::Radial360;
  image.fillOrigin = GUIBaseExt::FillOriginRadial360Top;
  image.fillClockwise = true;
  image.fillAmount = amount;
}

}  // namespace

engine::Rect GUIBaseExt::GetWorldRect(const RectTransform& transform) {
  engine::Vector3 corners[4];
  transform.GetWorldCorners(corners);
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}
engine::Rect GUIBaseExt::GetWorldRect(const Graphic& graphic) {
  const RectTransform* rect = RectOf(graphic);
  return rect ? GetWorldRect(*rect) : engine::Rect{};
}

float GUIBaseExt::GetWidth(const RectTransform& transform) { return transform.rect().width; }
float GUIBaseExt::GetWidth(const Graphic& graphic) { return GetSize(graphic).x; }
float GUIBaseExt::GetHeight(const RectTransform& transform) { return transform.rect().height; }
float GUIBaseExt::GetHeight(const Graphic& graphic) { return GetSize(graphic).y; }
Vector2 GUIBaseExt::GetSize(const RectTransform& transform) {
  const engine::Rect r = transform.rect();
  return {r.width, r.height};
}
Vector2 GUIBaseExt::GetSize(const Graphic& graphic) {
  const RectTransform* rect = RectOf(graphic);
  return rect ? GetSize(*rect) : Vector2{};
}

float GUIBaseExt::GetDeltaWidth(const RectTransform& transform) { return transform.sizeDelta.x; }
float GUIBaseExt::GetDeltaWidth(const Graphic& graphic) { return GetDeltaSize(graphic).x; }
float GUIBaseExt::GetDeltaHeight(const RectTransform& transform) { return transform.sizeDelta.y; }
float GUIBaseExt::GetDeltaHeight(const Graphic& graphic) { return GetDeltaSize(graphic).y; }
Vector2 GUIBaseExt::GetDeltaSize(const RectTransform& transform) { return transform.sizeDelta; }
Vector2 GUIBaseExt::GetDeltaSize(const Graphic& graphic) {
  const RectTransform* rect = RectOf(graphic);
  return rect ? rect->sizeDelta : Vector2{};
}

RectTransform& GUIBaseExt::SetDeltaWidth(RectTransform& transform, float width) {
  transform.sizeDelta.x = width;
  return transform;
}
RectTransform* GUIBaseExt::SetDeltaWidth(Graphic& graphic, float width) {
  RectTransform* rect = RectOf(graphic);
  return rect ? &SetDeltaWidth(*rect, width) : nullptr;
}
RectTransform& GUIBaseExt::SetDeltaHeight(RectTransform& transform, float height) {
  transform.sizeDelta.y = height;
  return transform;
}
RectTransform* GUIBaseExt::SetDeltaHeight(Graphic& graphic, float height) {
  RectTransform* rect = RectOf(graphic);
  return rect ? &SetDeltaHeight(*rect, height) : nullptr;
}
RectTransform& GUIBaseExt::SetDeltaSize(RectTransform& transform, Vector2 size) {
  transform.sizeDelta = size;
  return transform;
}
RectTransform* GUIBaseExt::SetDeltaSize(Graphic& graphic, Vector2 size) {
  RectTransform* rect = RectOf(graphic);
  return rect ? &SetDeltaSize(*rect, size) : nullptr;
}

void GUIBaseExt::CutOffRadial360Top(engine::Image& image, float ratio) {
  FillRadial360FromTop(image, std::clamp(ratio, 0.0f, 1.0f));
  image.transform().setLocalRotation(engine::Quaternion::identity());
}

void GUIBaseExt::CutOffRadial360Centerized(engine::Image& image, float ratio) {
  const float amount = std::clamp(ratio, 0.0f, 1.0f);
  FillRadial360FromTop(image, amount);
  // The arc runs clockwise from the top over amount × 360°; turning the picture back (counter-
  // clockwise, a positive turn on screen) by half of that centres the arc on the top.
  image.transform().setLocalRotation(engine::Quaternion::Euler({0, 0, amount * 180}));
}

GUIBaseExt::HorizontalEdge GUIBaseExt::GetHorizontalAnchor(const RectTransform& transform) {
  return EdgeOf(transform.anchorMin.x, transform.anchorMax.x, Horizontal::Left, Horizontal::Center, Horizontal::Right);
}
GUIBaseExt::HorizontalEdge GUIBaseExt::GetHorizontalAnchor(const Graphic& graphic) {
  const RectTransform* rect = RectOf(graphic);
  return rect ? GetHorizontalAnchor(*rect) : Horizontal::Custom;
}
GUIBaseExt::VerticalEdge GUIBaseExt::GetVerticalAnchor(const RectTransform& transform) {
  return EdgeOf(transform.anchorMin.y, transform.anchorMax.y, Vertical::Top, Vertical::Middle, Vertical::Bottom);
}
GUIBaseExt::VerticalEdge GUIBaseExt::GetVerticalAnchor(const Graphic& graphic) {
  const RectTransform* rect = RectOf(graphic);
  return rect ? GetVerticalAnchor(*rect) : Vertical::Custom;
}
GUIBaseExt::HorizontalEdge GUIBaseExt::GetHorizontalPivot(const RectTransform& transform) {
  return PivotEdgeOf(transform.pivot.x, Horizontal::Left, Horizontal::Center, Horizontal::Right);
}
GUIBaseExt::HorizontalEdge GUIBaseExt::GetHorizontalPivot(const Graphic& graphic) {
  const RectTransform* rect = RectOf(graphic);
  return rect ? GetHorizontalPivot(*rect) : Horizontal::Custom;
}
GUIBaseExt::VerticalEdge GUIBaseExt::GetVerticalPivot(const RectTransform& transform) {
  return PivotEdgeOf(transform.pivot.y, Vertical::Top, Vertical::Middle, Vertical::Bottom);
}
GUIBaseExt::VerticalEdge GUIBaseExt::GetVerticalPivot(const Graphic& graphic) {
  const RectTransform* rect = RectOf(graphic);
  return rect ? GetVerticalPivot(*rect) : Vertical::Custom;
}

}  // namespace QelGUI

#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// ---- LayoutController ----

void LayoutController::AppendLayoutInputs(std::vector<float>& /*out*/) {}

void LayoutController::LayoutNow() {
  CalculateLayoutInputHorizontal();
  SetLayoutHorizontal();
  CalculateLayoutInputVertical();
  SetLayoutVertical();
}

void LayoutController::OnEnable() { UiSystem::StructureChanged(*this); }
void LayoutController::OnDisable() { UiSystem::StructureChanged(*this); }

// ---- LayoutUtility ----

namespace LayoutUtility {
namespace {

enum class Which { Min, Preferred, Flexible };

float ElementValue(const LayoutElement& e, Which which, int axis) {
  switch (which) {
    case Which::Min: return axis == 0 ? e.minWidth : e.minHeight;
    case Which::Preferred: return axis == 0 ? e.preferredWidth : e.preferredHeight;
    case Which::Flexible: return axis == 0 ? e.flexibleWidth : e.flexibleHeight;
  }
  return -1;
}

float ContentValue(RectTransform& rect, Which which, int axis) {
  GameObject& object = rect.gameObject();
  if (LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled()) {
    switch (which) {
      case Which::Min: return group->minSize(axis);
      case Which::Preferred: return group->preferredSize(axis);
      case Which::Flexible: return group->flexibleSize(axis);
    }
  }
  if (which == Which::Flexible) return 0;
  if (Text* text = object.GetComponent<Text>(); text && text->isActiveAndEnabled()) {
    if (which == Which::Min) return 0;
    Vector2 size = text->preferredSize();
    return axis == 0 ? size.x : size.y;
  }
  if (Image* image = object.GetComponent<Image>(); image && image->isActiveAndEnabled()) {
    if (which == Which::Min) return 0;
    Vector2 size = image->preferredSize();
    return axis == 0 ? size.x : size.y;
  }
  return 0;
}

float Get(RectTransform& rect, Which which, int axis) {
  if (LayoutElement* e = rect.gameObject().GetComponent<LayoutElement>(); e && e->isActiveAndEnabled()) {
    float v = ElementValue(*e, which, axis);
    if (v >= 0) {
      // A preferred size below the minimum is the minimum, as a group sizes it.
      if (which == Which::Preferred) return std::max(v, Get(rect, Which::Min, axis));
      return v;
    }
  }
  float v = ContentValue(rect, which, axis);
  if (which == Which::Preferred) v = std::max(v, Get(rect, Which::Min, axis));
  return v;
}

}  // namespace

float GetMinSize(RectTransform& rect, int axis) { return Get(rect, Which::Min, axis); }
float GetPreferredSize(RectTransform& rect, int axis) { return Get(rect, Which::Preferred, axis); }
float GetFlexibleSize(RectTransform& rect, int axis) { return Get(rect, Which::Flexible, axis); }

}  // namespace LayoutUtility

// ---- LayoutGroup ----

RectTransform& LayoutGroup::rectTransform() const {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) throw std::logic_error("a layout group needs a RectTransform on its object");
  return *rt;
}

Vector2 LayoutGroup::groupSize() const { return rectTransform().size(); }

void LayoutGroup::CollectChildren() {
  rectChildren_.clear();
  for (Transform* child : transform().children()) {
    GameObject& object = child->gameObject();
    if (!object.activeInHierarchy()) continue;
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) continue;
    LayoutElement* e = object.GetComponent<LayoutElement>();
    if (e && e->isActiveAndEnabled() && e->ignoreLayout) continue;
    rectChildren_.push_back(rt);
  }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

void LayoutGroup::AppendLayoutInputs(std::vector<float>& out) {
  CollectChildren();
  Vector2 size = groupSize();
  out.insert(out.end(), {size.x, size.y, padding.left, padding.right, padding.top, padding.bottom,
                         static_cast<float>(childAlignment), static_cast<float>(rectChildren_.size())});
  for (RectTransform* child : rectChildren_) {
    Vector2 p = child->anchoredPosition();
    out.insert(out.end(), {child->sizeDelta.x, child->sizeDelta.y, child->pivot.x, child->pivot.y, p.x, p.y,
                           child->anchorMin.x, child->anchorMin.y, child->anchorMax.x, child->anchorMax.y});
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  const Vector2 size = groupSize();
  const float available = axis == 0 ? size.x : size.y;
  const float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
  // Anchored to the group's top-left corner: x runs right from the left edge, y down from the top.
  Vector2 p = child.anchoredPosition();
  if (axis == 0) {
    child.anchorMin.x = child.anchorMax.x = 0;
    if (size >= 0) child.sizeDelta.x = size;
    p.x = position + child.sizeDelta.x * child.pivot.x;
  } else {
    child.anchorMin.y = child.anchorMax.y = 1;
    if (size >= 0) child.sizeDelta.y = size;
    p.y = -position - child.sizeDelta.y * (1 - child.pivot.y);
  }
  child.setAnchoredPosition(p);
}

// ---- Horizontal and vertical groups ----

void HorizontalOrVerticalLayoutGroup::AppendLayoutInputs(std::vector<float>& out) {
  LayoutGroup::AppendLayoutInputs(out);
  out.insert(out.end(), {spacing, childForceExpandWidth ? 1.0f : 0.0f, childForceExpandHeight ? 1.0f : 0.0f,
                         childControlWidth ? 1.0f : 0.0f, childControlHeight ? 1.0f : 0.0f,
                         reverseArrangement ? 1.0f : 0.0f});
  // Controlled sizes come from the children's wishes.
  for (RectTransform* child : rectChildren()) {
    for (int axis = 0; axis < 2; ++axis) {
      if (!(axis == 0 ? childControlWidth : childControlHeight)) continue;
      out.push_back(LayoutUtility::GetMinSize(*child, axis));
      out.push_back(LayoutUtility::GetPreferredSize(*child, axis));
      out.push_back(LayoutUtility::GetFlexibleSize(*child, axis));
    }
  }
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
  if (!controlSize) {
    min = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const auto& kids = rectChildren();
  for (RectTransform* child : kids) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  if (!alongOtherAxis && !kids.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const Vector2 groupRect = groupSize();
  const float size = axis == 0 ? groupRect.x : groupRect.y;
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignmentOnAxis = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const float axisPadding = axis == 0 ? padding.horizontal() : padding.vertical();
  const auto& kids = rectChildren();
  const int count = static_cast<int>(kids.size());
  auto childAt = [&](int i) -> RectTransform& {
    return *kids[static_cast<std::size_t>(reverseArrangement ? count - 1 - i : i)];
  };
  if (alongOtherAxis) {
    const float innerSize = size - axisPadding;
    for (int i = 0; i < count; ++i) {
      RectTransform& child = childAt(i);
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      const float required = std::clamp(innerSize, min, flexible > 0 ? size : std::max(min, preferred));
      const float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        const float own = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
        SetChildAlongAxis(child, axis, start + (required - own) * alignmentOnAxis);
      }
    }
    return;
  }
  float position = axis == 0 ? padding.left : padding.top;
  float flexMultiplier = 0;
  const float surplus = size - preferredSize(axis);
  if (surplus > 0) {
    if (flexibleSize(axis) == 0) position = GetStartOffset(axis, preferredSize(axis) - axisPadding);
    else if (flexibleSize(axis) > 0) flexMultiplier = surplus / flexibleSize(axis);
  }
  float minMaxLerp = 0;
  if (minSize(axis) != preferredSize(axis)) {
    minMaxLerp = Mathf::Clamp01((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)));
  }
  for (int i = 0; i < count; ++i) {
    RectTransform& child = childAt(i);
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, position, childSize);
    } else {
      const float own = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
      SetChildAlongAxis(child, axis, position + (childSize - own) * alignmentOnAxis);
    }
    position += childSize + spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// ---- Grid ----

void GridLayoutGroup::AppendLayoutInputs(std::vector<float>& out) {
  LayoutGroup::AppendLayoutInputs(out);
  out.insert(out.end(), {static_cast<float>(startCorner), static_cast<float>(startAxis), cellSize.x, cellSize.y,
                         spacing.x, spacing.y, static_cast<float>(constraint), static_cast<float>(constraintCount)});
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(rectChildren().size());
  int minColumns = 0, preferredColumns = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount;
  } else if (constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = constraintCount > 0 ? (n + constraintCount - 1) / constraintCount : 0;
  } else {
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                        padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x,
                        -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(rectChildren().size());
  int minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = constraintCount > 0 ? (n + constraintCount - 1) / constraintCount : 0;
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = constraintCount;
  } else {
    const float width = groupSize().x;
    const int cellCountX = std::max(
        1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    minRows = (n + cellCountX - 1) / cellCountX;
  }
  const float space = padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& kids = rectChildren();
  const int n = static_cast<int>(kids.size());
  if (axis == 0) {
    // Sizes only; the places follow in the vertical pass, once both sizes are known.
    for (RectTransform* child : kids) {
      child->anchorMin = child->anchorMax = {0, 1};
      child->sizeDelta = cellSize;
    }
    return;
  }
  const Vector2 size = groupSize();
  int cellCountX = 1, cellCountY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = std::max(1, constraintCount);
    cellCountY = std::max(1, (n + cellCountX - 1) / cellCountX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = std::max(1, constraintCount);
    cellCountX = std::max(1, (n + cellCountY - 1) / cellCountY);
  } else {
    cellCountX = cellSize.x + spacing.x <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) /
                                                               (cellSize.x + spacing.x))));
    cellCountY = cellSize.y + spacing.y <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) /
                                                               (cellSize.y + spacing.y))));
  }
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    actualX = std::clamp(cellCountX, 1, std::max(1, n));
    actualY = std::clamp(cellCountY, 1, std::max(1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, std::max(1, n));
    actualX = std::clamp(cellCountX, 1, std::max(1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis));
  }
  const float requiredX = static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x;
  const float requiredY = static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y;
  const float startX = GetStartOffset(0, requiredX), startY = GetStartOffset(1, requiredY);
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      x = i % cellsPerMainAxis;
      y = i / cellsPerMainAxis;
    } else {
      x = i / cellsPerMainAxis;
      y = i % cellsPerMainAxis;
    }
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform& child = *kids[static_cast<std::size_t>(i)];
    SetChildAlongAxis(child, 0, startX + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
    SetChildAlongAxis(child, 1, startY + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
  }
}

// ---- Content size fitter ----

void ContentSizeFitter::AppendLayoutInputs(std::vector<float>& out) {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  out.insert(out.end(), {static_cast<float>(horizontalFit), static_cast<float>(verticalFit), rt->sizeDelta.x,
                         rt->sizeDelta.y});
  // A group on the same object reports its children; text reports its own wishes.
  if (Text* text = GetComponent<Text>(); text && text->isActiveAndEnabled()) {
    Vector2 preferred = text->preferredSize();
    out.insert(out.end(), {preferred.x, preferred.y});
  }
}

void ContentSizeFitter::Fit(int axis) {
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  RectTransform* rt = GetComponent<RectTransform>();
  if (mode == FitMode::Unconstrained || !rt) return;
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0); }
void ContentSizeFitter::SetLayoutVertical() { Fit(1); }

}  // namespace engine

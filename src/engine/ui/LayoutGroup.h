#pragma once

// Automatic layout: the controllers that size and place rectangles (layout groups, the content
// size fitter), the element that states a child's wishes, and the queries they share.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextEngine.h"

namespace engine {

class RectTransform;

// Sizes or places rectangles when its canvas lays out. A canvas runs its controllers only when
// a number one of them reads has changed since their last run (see AppendLayoutInputs), in four
// passes over all of them: horizontal inputs (children before parents), horizontal sizes and
// places (parents before children), then the same vertically. Derived controllers may override
// a pass to run a step of their own before calling the base.
class LayoutController : public Component {
 public:
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual void SetLayoutHorizontal() {}
  virtual void SetLayoutVertical() {}
  // Appends every number the controller's result depends on.
  virtual void AppendLayoutInputs(std::vector<float>& out);
  // A controller of its own rectangle runs before the others on its object.
  virtual bool controlsSelf() const { return false; }

  // Runs this controller's four passes now, outside a canvas's layout.
  void LayoutNow();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// A child's wishes for its size in a layout group; a negative value leaves that one to the
// child's content.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

// The sizes an element asks for along an axis (0 horizontal, 1 vertical): a LayoutElement's
// values where set, else its layout group's totals, else its text's or image's natural size.
namespace LayoutUtility {
float GetMinSize(RectTransform& rect, int axis);
float GetPreferredSize(RectTransform& rect, int axis);
float GetFlexibleSize(RectTransform& rect, int axis);
}  // namespace LayoutUtility

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Places its active children (those with a rectangle and not ignoring layout), measured from
// its top-left inner corner. Children it places are anchored to its top-left corner.
class LayoutGroup : public LayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void CalculateLayoutInputHorizontal() override;
  void AppendLayoutInputs(std::vector<float>& out) override;

  // What the group asks for along an axis, as measured by its last input pass.
  float minSize(int axis) const { return totalMin_[axis]; }
  float preferredSize(int axis) const { return totalPreferred_[axis]; }
  float flexibleSize(int axis) const { return totalFlexible_[axis]; }

  RectTransform& rectTransform() const;
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

 protected:
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  // Places a child along an axis, `position` from the group's top-left inner edge, with this
  // size (or keeping its own size when `size` is negative).
  void SetChildAlongAxis(RectTransform& child, int axis, float position, float size = -1);
  // Where content of this size (padding excluded) starts along an axis, for the alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  Vector2 groupSize() const;

 private:
  void CollectChildren();
  std::vector<RectTransform*> rectChildren_;
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

// A row or column of children with spacing, optionally sizing them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool childControlWidth = false, childControlHeight = false;
  bool reverseArrangement = false;

  void AppendLayoutInputs(std::vector<float>& out) override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                     float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

// Children in a grid of equal cells, filled along `startAxis` from `startCorner`.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void AppendLayoutInputs(std::vector<float>& out) override;

 private:
  void SetCellsAlongAxis(int axis);
};

// Sizes its own rectangle to what its content asks for (a layout group or text on the same
// object).
class ContentSizeFitter : public LayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void AppendLayoutInputs(std::vector<float>& out) override;
  bool controlsSelf() const override { return true; }

 private:
  void Fit(int axis);
};

}  // namespace engine

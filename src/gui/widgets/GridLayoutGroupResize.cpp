#include "gui/widgets/GridLayoutGroupResize.h"

#include "engine/ui/RectTransform.h"

namespace QelGUI {

engine::RectTransform* GridLayoutGroupResize::groupRect() {
  if (!rectTransform_) rectTransform_ = &rectTransform();
  return rectTransform_;
}

void GridLayoutGroupResize::Resize() {
  const engine::Rect room = groupRect()->rect();
  const float count = static_cast<float>(constraintCount);
  float w = cellSize.x, h = cellSize.y;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      w = room.width - padding.horizontal();
      if (constraintCount > 0) w = (w - spacing.x * (count - 1)) / count;
      h = cellSize.x != 0 ? w * (cellSize.y / cellSize.x) : 0;
      break;
    case Constraint::FixedRowCount:
      h = room.height - padding.vertical();
      if (constraintCount > 0) h = (h - spacing.y * (count - 1)) / count;
      w = cellSize.y != 0 ? h * (cellSize.x / cellSize.y) : 0;
      break;
    case Constraint::Flexible:
      break;
  }
  cellSize = {w, h};
}

void GridLayoutGroupResize::CalculateLayoutInputHorizontal() {
  Resize();
  GridLayoutGroup::CalculateLayoutInputHorizontal();
}

void GridLayoutGroupResize::CalculateLayoutInputVertical() {
  Resize();
  GridLayoutGroup::CalculateLayoutInputVertical();
}

void GridLayoutGroupResize::SetLayoutHorizontal() {
  Resize();
  GridLayoutGroup::SetLayoutHorizontal();
}

void GridLayoutGroupResize::SetLayoutVertical() {
  Resize();
  GridLayoutGroup::SetLayoutVertical();
}

}  // namespace QelGUI

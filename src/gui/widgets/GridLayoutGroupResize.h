#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {
class RectTransform;
}

namespace QelGUI {

// A grid whose cells grow or shrink to fill the group's room: with a fixed number of columns
// the cells share the inner width, with a fixed number of rows the inner height, and the other
// side follows the cell's current aspect. A flexible grid keeps its cell size.
class GridLayoutGroupResize : public engine::GridLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  void Resize();

 private:
  engine::RectTransform* groupRect();

  engine::RectTransform* rectTransform_ = nullptr;
};

}  // namespace QelGUI

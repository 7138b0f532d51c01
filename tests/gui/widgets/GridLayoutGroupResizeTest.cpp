#include "gui/widgets/GridLayoutGroupResize.h"

#include <gtest/gtest.h>

#include "engine/ui/UiFixture.h"

namespace {

using engine::GridLayoutGroup;
using engine::Vector2;
using QelGUI::GridLayoutGroupResize;

class GridLayoutGroupResizeTest : public ui_test::UiFixture {};

TEST_F(GridLayoutGroupResizeTest, CellsShareTheRoomOfTheFixedColumnsOrRowsAndKeepTheirAspect) {
  struct Case {
    const char* what;
    GridLayoutGroup::Constraint constraint;
    int count;
    Vector2 cell;
    Vector2 resized;
  };
  // A 480 x 300 group with inner margins of 10 on every side and spacing 20 both ways.
  const Case cases[] = {
      {"three columns of a 2:1 cell", GridLayoutGroup::Constraint::FixedColumnCount, 3, {200, 100}, {140, 70}},
      {"one column", GridLayoutGroup::Constraint::FixedColumnCount, 1, {100, 100}, {460, 460}},
      {"a cell of no width", GridLayoutGroup::Constraint::FixedColumnCount, 3, {0, 100}, {140, 0}},
      {"two rows of a 2:1 cell", GridLayoutGroup::Constraint::FixedRowCount, 2, {200, 100}, {260, 130}},
      {"a cell of no height", GridLayoutGroup::Constraint::FixedRowCount, 2, {200, 0}, {0, 130}},
      {"a flexible grid keeps its cells", GridLayoutGroup::Constraint::Flexible, 3, {200, 100}, {200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& groupRect = Element(c.what, {0, 0}, {480, 300});
    auto& grid = groupRect.gameObject().AddComponent<GridLayoutGroupResize>();
    grid.padding = {10, 10, 10, 10};
    grid.spacing = {20, 20};
    grid.constraint = c.constraint;
    grid.constraintCount = c.count;
    grid.cellSize = c.cell;
    auto& child = Element("cell", {0, 0}, {1, 1}, &groupRect.transform());
    Layout();
    EXPECT_FLOAT_EQ(grid.cellSize.x, c.resized.x);
    EXPECT_FLOAT_EQ(grid.cellSize.y, c.resized.y);
    EXPECT_EQ(child.sizeDelta, c.resized) << "the grid placed its children with the resized cells";
    engine::Destroy(groupRect.gameObject());
    Frames(1);
  }
}

TEST_F(GridLayoutGroupResizeTest, AWiderGroupGetsWiderCellsAtTheNextLayout) {
  auto& groupRect = Element("grid", {0, 0}, {480, 300});
  auto& grid = groupRect.gameObject().AddComponent<GridLayoutGroupResize>();
  grid.padding = {10, 10, 10, 10};
  grid.spacing = {20, 20};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  grid.cellSize = {200, 100};
  Layout();
  groupRect.sizeDelta = {780, 300};
  Layout();
  EXPECT_FLOAT_EQ(grid.cellSize.x, 240);
  EXPECT_FLOAT_EQ(grid.cellSize.y, 120);
}

}  // namespace

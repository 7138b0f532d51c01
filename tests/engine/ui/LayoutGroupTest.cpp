#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::GridLayoutGroup;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

class LayoutGroupTest : public ui_test::UiFixture {
 protected:
  // A 480 x 400 group centred on the screen, with `n` children.
  template <class Group>
  Group& Make(int n) {
    RectTransform& rt = Element("Group", {}, {480, 400});
    Group& group = rt.gameObject().template AddComponent<Group>();
    for (int i = 0; i < n; ++i) children_.push_back(&Element("Cell", {}, {50, 30}, &rt.transform()));
    return group;
  }
  // A child's lower-left corner relative to the group's upper-left corner (y down).
  Vector2 Place(int i) {
    Vector3 corners[4];
    children_[static_cast<std::size_t>(i)]->GetWorldCorners(corners);
    return {corners[1].x - (540 - 240), (960 + 200) - corners[1].y};
  }
  std::vector<RectTransform*> children_;
};

TEST_F(LayoutGroupTest, AGridFillsRowsFromItsStartCorner) {
  struct Case {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    Vector2 fourth;  // where the fourth of five children goes
  };
  const Case cases[] = {
      {"rows from the upper left", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal, {10, 130}},
      {"rows from the upper right", GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::Axis::Horizontal, {250, 130}},
      {"columns from the upper left", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical, {130, 10}},
      {"rows from the lower left", GridLayoutGroup::Corner::LowerLeft, GridLayoutGroup::Axis::Horizontal, {10, 10}},
  };
  GridLayoutGroup& grid = Make<GridLayoutGroup>(5);
  grid.cellSize = {100, 100};
  grid.spacing = {20, 20};
  grid.padding = {10, 10, 10, 10};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid.startCorner = c.corner;
    grid.startAxis = c.axis;
    // Three columns by rows; by columns the same count fills three rows per column.
    grid.constraint = c.axis == GridLayoutGroup::Axis::Horizontal ? GridLayoutGroup::Constraint::FixedColumnCount
                                                                   : GridLayoutGroup::Constraint::FixedRowCount;
    Layout();
    EXPECT_EQ(children_[0]->sizeDelta, Vector2(100, 100));
    Vector2 p = Place(3);
    EXPECT_NEAR(p.x, c.fourth.x, 1e-3f);
    EXPECT_NEAR(p.y, c.fourth.y, 1e-3f);
  }
}

TEST_F(LayoutGroupTest, AFlexibleGridFitsAsManyColumnsAsTheWidthHoldsAndAlignsThem) {
  GridLayoutGroup& grid = Make<GridLayoutGroup>(7);
  grid.cellSize = {100, 50};
  grid.spacing = {10, 10};
  grid.childAlignment = engine::TextAnchor::UpperCenter;
  Layout();
  // 4 columns of 100 with 10 between them: 430 wide, centred in 480.
  EXPECT_NEAR(Place(0).x, 25, 1e-3f);
  EXPECT_NEAR(Place(4).x, 25, 1e-3f);
  EXPECT_NEAR(Place(4).y, 60, 1e-3f);
  EXPECT_NEAR(grid.preferredSize(1), 50 + 10 + 50, 1e-3f);
}

// A grid that sizes its cells from its width before each pass, as a derived grid may.
class FittingGrid : public GridLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override { Fit(); GridLayoutGroup::CalculateLayoutInputHorizontal(); }
  void CalculateLayoutInputVertical() override { Fit(); GridLayoutGroup::CalculateLayoutInputVertical(); }
  void SetLayoutHorizontal() override { Fit(); GridLayoutGroup::SetLayoutHorizontal(); }
  void SetLayoutVertical() override { Fit(); GridLayoutGroup::SetLayoutVertical(); }
  int fits = 0;

 private:
  void Fit() {
    ++fits;
    const float w = (rectTransform().size().x - padding.horizontal() - spacing.x * (constraintCount - 1)) / constraintCount;
    cellSize = {w, cellSize.x > 0 ? w * cellSize.y / cellSize.x : 0};
  }
};

TEST_F(LayoutGroupTest, ADerivedGridRunsItsStepBeforeEachPassAndOnlyWhenSomethingChanged) {
  FittingGrid& grid = Make<FittingGrid>(3);
  grid.padding = {10, 10, 0, 0};
  grid.spacing = {20, 0};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  grid.cellSize = {200, 100};
  Layout();
  EXPECT_EQ(grid.fits, 4);
  EXPECT_NEAR(grid.cellSize.x, 140, 1e-3f);
  EXPECT_NEAR(grid.cellSize.y, 70, 1e-3f);
  EXPECT_NEAR(children_[2]->sizeDelta.x, 140, 1e-3f);
  Layout();
  Frames(2);
  Layout();
  EXPECT_EQ(grid.fits, 4);
  grid.rectTransform().sizeDelta = {580, 400};
  Layout();
  EXPECT_EQ(grid.fits, 8);
  EXPECT_NEAR(grid.cellSize.x, 173.333f, 1e-2f);
}

TEST_F(LayoutGroupTest, ARowSharesItsWidthByTheChildrensWishes) {
  auto& row = Make<engine::HorizontalLayoutGroup>(3);
  row.childControlWidth = true;
  row.childForceExpandWidth = false;
  row.spacing = 10;
  row.padding = {20, 20, 0, 0};
  auto& a = children_[0]->gameObject().AddComponent<engine::LayoutElement>();
  a.preferredWidth = 100;
  auto& b = children_[1]->gameObject().AddComponent<engine::LayoutElement>();
  b.preferredWidth = 50;
  b.flexibleWidth = 1;
  auto& c = children_[2]->gameObject().AddComponent<engine::LayoutElement>();
  c.preferredWidth = 80;
  Layout();
  // 480 - 40 padding - 20 spacing - 230 preferred = 190 spare, all to the flexible one.
  EXPECT_NEAR(children_[0]->sizeDelta.x, 100, 1e-3f);
  EXPECT_NEAR(children_[1]->sizeDelta.x, 240, 1e-3f);
  EXPECT_NEAR(Place(2).x, 20 + 100 + 10 + 240 + 10, 1e-3f);
  // A wish that changes lays the row out again.
  c.preferredWidth = 120;
  Layout();
  EXPECT_NEAR(children_[1]->sizeDelta.x, 200, 1e-3f);
}

TEST_F(LayoutGroupTest, AColumnWithAFitterGrowsWithItsChildren) {
  auto& column = Make<engine::VerticalLayoutGroup>(4);
  column.spacing = 5;
  column.childForceExpandHeight = false;
  column.childForceExpandWidth = false;
  auto& fitter = column.gameObject().AddComponent<engine::ContentSizeFitter>();
  fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  Layout();
  EXPECT_NEAR(column.rectTransform().size().y, 4 * 30 + 3 * 5, 1e-3f);
  // The group shrank about its centre: its top came down by half of what it lost.
  EXPECT_NEAR(Place(3).y, (400 - 135) / 2.0f + 3 * 35, 1e-3f);
  children_.push_back(&Element("Cell", {}, {50, 30}, &column.transform()));
  Layout();
  EXPECT_NEAR(column.rectTransform().size().y, 5 * 30 + 4 * 5, 1e-3f);
}

}  // namespace

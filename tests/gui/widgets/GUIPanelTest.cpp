#include "gui/widgets/GUIPanel.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"

namespace {

using QelGUI::GUIPanel;

class GUIPanelTest : public ui_test::UiFixture {};

TEST_F(GUIPanelTest, DrawsNothingYetCatchesThePointerOverWhatLiesBehind) {
  auto& behind = Element("behind", {0, 0}, {400, 400}).gameObject().AddComponent<engine::Image>();
  auto& panel = Element("panel", {0, 0}, {200, 200}).gameObject().AddComponent<GUIPanel>();
  const std::size_t imageOnly = 4;  // the image behind is one quad
  EXPECT_EQ(Collect().vertices.size(), imageOnly);

  panel.color = engine::Color{1, 0, 0, 1};
  panel.SetAllDirty();
  EXPECT_EQ(Collect().vertices.size(), imageOnly);

  auto hits = engine::RaycastUi(scene(), {540, 960});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().graphic, &panel);
  hits = engine::RaycastUi(scene(), {540 + 150, 960});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().graphic, &behind);
}

}  // namespace

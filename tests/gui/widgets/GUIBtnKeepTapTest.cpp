#include "gui/widgets/GUIBtnKeepTap.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "gui/widgets/PointerFixture.h"

namespace {

using engine::Vector2;
using QelGUI::GUIBtnKeepTap;

class GUIBtnKeepTapTest : public gui_test::PointerFixture {
 protected:
  GUIBtnKeepTap& MakeTap() {
    auto& rect = Element("tap", {0, 0}, {300, 300});
    rect.gameObject().AddComponent<engine::Image>();
    auto& tap = rect.gameObject().AddComponent<GUIBtnKeepTap>();
    tap.onLongPress.Subscribe(tap, [this] { ++longPresses; });
    Frames(1);
    return tap;
  }

  int longPresses = 0;
};

constexpr Vector2 kOnTap{540, 960};

TEST_F(GUIBtnKeepTapTest, OnlyAPressHeldForASecondCountsAndItCountsOnce) {
  struct Case {
    const char* what;
    double hold;
    int raised;
  };
  const Case cases[] = {
      {"released after 0.9 s", 0.9, 0},
      {"held for 1 s", 1.0, 1},
      {"held for 5 s", 5.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    longPresses = 0;
    GUIBtnKeepTap& tap = MakeTap();
    Press(kOnTap);
    Seconds(c.hold);
    EXPECT_EQ(longPresses, c.raised);
    Release(kOnTap);
    Seconds(1.5);
    EXPECT_EQ(longPresses, c.raised);
    EXPECT_FALSE(tap.isPressed);
    engine::Destroy(tap.gameObject());
    Frames(1);
  }
}

TEST_F(GUIBtnKeepTapTest, APressAfterALongPressCountsAfresh) {
  MakeTap();
  Press(kOnTap);
  Seconds(1.2);
  Release(kOnTap);
  Press(kOnTap);
  Seconds(0.5);
  EXPECT_EQ(longPresses, 1);
  Seconds(0.6);
  EXPECT_EQ(longPresses, 2);
}

}  // namespace

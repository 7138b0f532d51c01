#include "gui/widgets/GUIBtnEffect.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "gui/widgets/PointerFixture.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using QelGUI::GUIBtnEffect;

class GUIBtnEffectTest : public gui_test::PointerFixture {
 protected:
  // A 300 x 120 button at the screen's centre: the body on the button's object, the cap a
  // child image.
  GUIBtnEffect& MakeButton() {
    auto& rect = Element("button", {0, 0}, {300, 120});
    auto& body = rect.gameObject().AddComponent<engine::Image>();
    auto& cap = Element("cap", {0, 0}, {300, 120}, &rect.transform()).gameObject().AddComponent<engine::Image>();
    cap.raycastTarget = false;
    auto& button = rect.gameObject().AddComponent<GUIBtnEffect>();
    button.Base = &body;
    button.Cap = &cap;
    button.onClick.Subscribe(button, [this] { ++clicks; });
    Frames(1);
    return button;
  }
  Vector3 CapAt(const GUIBtnEffect& button) { return button.Cap->transform().localPosition(); }

  int clicks = 0;
};

constexpr Vector2 kOnButton{540, 960};
constexpr Vector2 kOffButton{540, 1300};

TEST_F(GUIBtnEffectTest, TheCapSinksWhileHeldAndRisesOnRelease) {
  GUIBtnEffect& button = MakeButton();
  EXPECT_EQ(button.CapDefaultPos, (Vector3{0, 30, 0}));
  EXPECT_EQ(button.CapDownedPos, (Vector3{0, 1.5f, 0}));
  Press(kOnButton);
  EXPECT_EQ(CapAt(button), button.CapDownedPos);
  Release(kOnButton);
  EXPECT_EQ(CapAt(button), button.CapDefaultPos);
  EXPECT_EQ(clicks, 1);
}

TEST_F(GUIBtnEffectTest, APointerSlidingOffRestsTheCapAtOnceAndReleasingOutsideChangesNothingMore) {
  GUIBtnEffect& button = MakeButton();
  Press(kOnButton);
  MoveTo(kOffButton);
  EXPECT_EQ(CapAt(button), (Vector3{0, 30, 0}));
  Release(kOffButton);
  EXPECT_EQ(CapAt(button), (Vector3{0, 30, 0}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(GUIBtnEffectTest, SetColorShadesTheBodyDarkerAndBluer) {
  GUIBtnEffect& button = MakeButton();
  struct Case {
    Color cap, body;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, {0.8f, 0.8f, 0.93f, 0.93f}},
      {{0.5f, 0.6f, 0.2f, 1}, {0.3f, 0.4f, 0.13f, 0.93f}},
  };
  for (const Case& c : cases) {
    button.SetColor(c.cap);
    EXPECT_EQ(button.Cap->color, c.cap);
    EXPECT_NEAR(button.Base->color.r, c.body.r, 1e-6);
    EXPECT_NEAR(button.Base->color.g, c.body.g, 1e-6);
    EXPECT_NEAR(button.Base->color.b, c.body.b, 1e-6);
    EXPECT_NEAR(button.Base->color.a, c.body.a, 1e-6);
  }
}

}  // namespace

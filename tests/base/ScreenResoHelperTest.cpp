#include "base/ScreenResoHelper.h"

#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "support/SceneFixture.h"

namespace {

using QelBase::ScreenResoHelper;
using Format = ScreenResoHelper::ScreenFormat;
using engine::Rect;
using engine::Screen;

using ScreenResoHelperTest = testing_support::SceneFixture;

TEST_F(ScreenResoHelperTest, TellsTheScreenShapeAndThePhonesWithACutOutHeldEitherWay) {
  struct Case {
    int width, height;
    Format format;
    bool xr, x, xsMax;
  };
  const Case cases[] = {
      {828, 1792, Format::Portrait, true, false, false},    {1792, 828, Format::Landscape, true, false, false},
      {1125, 2436, Format::Portrait, false, true, false},   {2436, 1125, Format::Landscape, false, true, false},
      {1242, 2688, Format::Portrait, false, false, true},   {1080, 1920, Format::Portrait, false, false, false},
      {1000, 1000, Format::Square, false, false, false},    {828, 2436, Format::Portrait, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Screen::SetSize(c.width, c.height);
    EXPECT_EQ(ScreenResoHelper::GetScreenFormat(), c.format);
    EXPECT_EQ(ScreenResoHelper::IsIPhoneXRResolution(), c.xr);
    EXPECT_EQ(ScreenResoHelper::IsIPhoneXResolution(), c.x);
    EXPECT_EQ(ScreenResoHelper::IsIPhoneXSMaxResolution(), c.xsMax);
    EXPECT_EQ(ScreenResoHelper::IsHigherIPhoneXResolution(), c.xr || c.x || c.xsMax);
    EXPECT_EQ(ScreenResoHelper::GetScreenArea(), (Rect{0, 0, float(c.width), float(c.height)}));
  }
}

TEST_F(ScreenResoHelperTest, OnlyTheEditorImitatesAPhonesCutOuts) {
  const Rect platform{0, 60, 1125, 2256};
  struct Case {
    const char* what;
    bool editor, simulates;
    int width, height;
    Rect expected;
  };
  const Case cases[] = {
      {"a built player takes the platform's", false, true, 1125, 2436, platform},
      {"the editor, upright", true, true, 1125, 2436, {0, 102, 1125, 2202}},
      {"the editor, turned", true, true, 2436, 1125, {132, 63, 2172, 1062}},
      {"the editor, asked not to", true, false, 1125, 2436, platform},
      {"the editor, another screen", true, true, 1080, 1920, platform},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Application::SetEditor(c.editor);
    Screen::SetSize(c.width, c.height);
    Screen::SetSafeArea(platform);
    const Rect area = ScreenResoHelper::GetSafeArea(c.simulates);
    EXPECT_FLOAT_EQ(area.x, c.expected.x);
    EXPECT_FLOAT_EQ(area.y, c.expected.y);
    EXPECT_FLOAT_EQ(area.width, c.expected.width);
    EXPECT_FLOAT_EQ(area.height, c.expected.height);
  }
}

TEST_F(ScreenResoHelperTest, TheSafestAreaKeepsEqualMarginsOnOppositeSides) {
  Screen::SetSize(1000, 2000);
  // 120 px cut from the top, 60 from the bottom, 30 from the left.
  Screen::SetSafeArea({30, 60, 970, 1820});
  EXPECT_EQ(ScreenResoHelper::GetSafestArea(), (Rect{30, 120, 940, 1760}));
  // A safe area beside the centre leaves only the centre.
  Screen::SetSafeArea({600, 0, 400, 2000});
  EXPECT_EQ(ScreenResoHelper::GetSafestArea(), (Rect{500, 0, 0, 2000}));
}

}  // namespace

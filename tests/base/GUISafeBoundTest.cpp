/*
 * Checks that GUISafeBound keeps a panel's anchors within the screen's safe area, on the panel's
 * first frame and again when the device turns. The screen has to be set up before that first frame
 * or that turn, because the fit works from the size and safe area it finds then.
 */
#include "base/GUISafeBound.h"

#include <gtest/gtest.h>

#include "base/SysinfoDetector.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace {

using engine::Screen;
using engine::Vector2;
using QelBase::GUISafeBound;

class GUISafeBoundTest : public testing_support::SceneFixture {
 protected:
  // A panel with these anchors, fitted on its first frame.
  engine::RectTransform& Panel(Vector2 anchorMin, Vector2 anchorMax) {
    auto& object = engine::GameObject::Create("panel");
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    object.AddComponent<GUISafeBound>();
    return rect;
  }
};

void ExpectAnchors(const engine::RectTransform& rect, Vector2 min, Vector2 max) {
  EXPECT_FLOAT_EQ(rect.anchorMin.x, min.x);
  EXPECT_FLOAT_EQ(rect.anchorMin.y, min.y);
  EXPECT_FLOAT_EQ(rect.anchorMax.x, max.x);
  EXPECT_FLOAT_EQ(rect.anchorMax.y, max.y);
}

// The safe rectangle, in pixels, is divided by the screen size and each anchor is clamped to the
// result. For x 50, y 100, width 800 and height 1700 that gives 50 / 1000 = 0.05 to 850 / 1000 =
// 0.85 across and 100 / 2000 = 0.05 to 1800 / 2000 = 0.9 upwards.
TEST_F(GUISafeBoundTest, AnchorsArePulledIntoTheSafeArea) {
  struct Case {
    const char* what;
    engine::Rect safe;
    Vector2 min, max;
    Vector2 fittedMin, fittedMax;
  };
  // A 1000 x 2000 screen; y grows upwards from the bottom edge.
  const Case cases[] = {
      {"100 px cut from the top", {0, 0, 1000, 1900}, {0, 0}, {1, 1}, {0, 0}, {1, 0.95f}},
      {"cuts on every side", {50, 100, 800, 1700}, {0, 0}, {1, 1}, {0.05f, 0.05f}, {0.85f, 0.9f}},
      {"a bar at the bottom edge", {0, 100, 1000, 1900}, {0, 0}, {1, 0}, {0, 0.05f}, {1, 0.05f}},
      {"a panel already inside stays", {0, 0, 1000, 1900}, {0.2f, 0.2f}, {0.8f, 0.8f}, {0.2f, 0.2f}, {0.8f, 0.8f}},
  };
  Screen::SetSize(1000, 2000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::SetSafeArea(c.safe);
    auto& rect = Panel(c.min, c.max);
    Frames(1);
    ExpectAnchors(rect, c.fittedMin, c.fittedMax);
  }
}

TEST_F(GUISafeBoundTest, EveryTurnFitsTheAnchorsAsAuthoredAgain) {
  Screen::SetAutoRotation({true, true, true, true});
  engine::Device::SetOrientation(engine::DeviceOrientation::Portrait);
  QelBase::SysinfoDetector::Instance();
  Screen::SetSize(1000, 2000);
  Screen::SetSafeArea({0, 0, 1000, 1900});
  auto& rect = Panel({0, 0}, {1, 1});
  Frames(1);
  ExpectAnchors(rect, {0, 0}, {1, 0.95f});

  // Turned: the cut-out moves to the left side of the now wide screen.
  Screen::SetSize(2000, 1000);
  Screen::SetSafeArea({100, 0, 1900, 1000});
  engine::Device::SetOrientation(engine::DeviceOrientation::LandscapeLeft);
  Seconds(0.2);
  // The left edge is 100 / 2000 = 0.05. The top is back at 1 and not still 0.95, which shows that
  // the fit starts from the authored anchors and not from its last result.
  ExpectAnchors(rect, {0.05f, 0}, {1, 1});

  Screen::SetSize(1000, 2000);
  Screen::SetSafeArea({0, 0, 1000, 1900});
  // Several notices in a row must leave the same anchors as one.
  for (int turn = 0; turn < 3; ++turn) rect.GetComponent<GUISafeBound>()->OnChangeOrientation({});
  engine::Device::SetOrientation(engine::DeviceOrientation::Portrait);
  Seconds(0.2);
  ExpectAnchors(rect, {0, 0}, {1, 0.95f});
}

TEST_F(GUISafeBoundTest, APortraitOnlyAppNeitherWatchesNorListens) {
  auto& rect = Panel({0, 0}, {1, 1});
  Frames(1);
  // Has to come before the Instance call below, which creates the detector.
  EXPECT_FALSE(QelBase::SysinfoDetector::IsInstantiated());
  Screen::SetSafeArea({0, 0, 1080, 1800});
  engine::Device::SetOrientation(engine::DeviceOrientation::LandscapeLeft);
  QelBase::SysinfoDetector::Instance()->OnChangeOrientation.Invoke(engine::DeviceOrientation::LandscapeLeft);
  ExpectAnchors(rect, {0, 0}, {1, 1});
}

}  // namespace

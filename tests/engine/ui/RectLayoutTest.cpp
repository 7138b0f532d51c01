#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

class RectLayoutTest : public ui_test::UiFixture {};

TEST_F(RectLayoutTest, AnchorsAndPivotPlaceTheRectangleInItsParent) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vector3 lowerLeft;  // world corner 0
    Vector2 size;
  };
  // The canvas is 1080 x 1920 at scale 1, its lower-left corner at the screen's origin.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 0}, {100, 50}},
      {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1840, 0}, {100, 50}},
      {"bottom-right, pivot there", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}, {870, 10, 0}, {200, 100}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 0}, {1040, 1860}},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1720, 0}, {1080, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rt = Element(c.name, {}, {});
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    rt.setAnchoredPosition(c.position);
    Layout();
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, c.lowerLeft.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.lowerLeft.y, 1e-3f);
    EXPECT_NEAR(rt.rect().width, c.size.x, 1e-3f);
    EXPECT_NEAR(rt.rect().height, c.size.y, 1e-3f);
    EXPECT_NEAR(corners[2].x - corners[0].x, c.size.x, 1e-3f);
    EXPECT_EQ(rt.anchoredPosition(), c.position);
  }
}

TEST_F(RectLayoutTest, AnElementKeepsItsPlaceAgainstItsAnchorsWhenTheParentResizes) {
  RectTransform& panel = Element("Panel", {}, {400, 400});
  RectTransform& badge = Element("Badge", {}, {40, 40}, &panel.transform());
  badge.anchorMin = badge.anchorMax = {1, 1};  // the panel's top-right corner
  badge.setAnchoredPosition({-20, -20});
  Layout();
  EXPECT_NEAR(badge.transform().position().x, 540 + 200 - 20, 1e-3f);

  panel.sizeDelta = {600, 400};
  Layout();
  EXPECT_NEAR(badge.transform().position().x, 540 + 300 - 20, 1e-3f);
  EXPECT_NEAR(badge.transform().position().y, 960 + 200 - 20, 1e-3f);
  EXPECT_EQ(badge.anchoredPosition(), Vector2(-20, -20));
}

TEST_F(RectLayoutTest, OffsetsMoveTheCornersOfAStretchedElement) {
  RectTransform& rt = Element("Bar", {}, {});
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {0, 100};
  rt.setOffsetMin({30, 10});
  rt.setOffsetMax({-50, 110});
  Layout();
  Vector3 corners[4];
  rt.GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, 30, 1e-3f);
  EXPECT_NEAR(corners[0].y, 10, 1e-3f);
  EXPECT_NEAR(corners[2].x, 1030, 1e-3f);
  EXPECT_NEAR(corners[2].y, 110, 1e-3f);
}

TEST_F(RectLayoutTest, TheScalerFitsTheReferenceResolutionByWidthOrHeight) {
  struct Case {
    const char* name;
    int width, height;
    float match;
    float scale;
  };
  const Case cases[] = {
      {"the reference screen", 1080, 1920, 0, 1},
      {"half size by width", 540, 960, 0, 0.5f},
      {"a taller phone by width", 1080, 2340, 0, 1},
      {"a taller phone by height", 1080, 2340, 1, 2340.0f / 1920},
      {"a tablet halfway", 1536, 2048, 0.5f, 1.2316806f},  // sqrt(1536/1080 * 2048/1920)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Screen::SetSize(c.width, c.height);
    scaler().matchWidthOrHeight = c.match;
    Layout();
    EXPECT_NEAR(canvas().scaleFactor(), c.scale, 1e-4f);
    // The canvas covers the screen exactly in its own units.
    RectTransform& rt = *canvas().GetComponent<RectTransform>();
    EXPECT_NEAR(rt.rect().width * c.scale, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(rt.rect().height * c.scale, static_cast<float>(c.height), 1e-2f);
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 1e-2f);
  }
}

TEST_F(RectLayoutTest, ElementsOutsideACanvasKeepTheirLocalPositionAsAnchoredPosition) {
  // Screens built before the canvas existed hang elements under a plain root object.
  engine::GameObject& root = engine::GameObject::Create("PlainRoot");
  engine::GameObject& go = engine::GameObject::Create("Arrow", &root.transform());
  auto& rt = go.AddComponent<RectTransform>();
  rt.setAnchoredPosition({300, 200});
  EXPECT_EQ(go.transform().localPosition(), Vector3(300, 200, 0));
  EXPECT_TRUE(rt.ContainsScreenPoint({340, 240}));
  EXPECT_FALSE(rt.ContainsScreenPoint({360, 200}));
}

}  // namespace

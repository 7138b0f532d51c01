#include "gui/widgets/GUIBaseExt.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::Vector2;
using QelGUI::GUIBaseExt;
using H = GUIBaseExt::HorizontalEdge;
using V = GUIBaseExt::VerticalEdge;

class GUIBaseExtTest : public ui_test::UiFixture {};

TEST_F(GUIBaseExtTest, NamesTheEdgeOfAnchorsAndPivots) {
  struct Case {
    float min, max;
    H horizontal;
    V vertical;
  };
  const Case anchorCases[] = {
      {0, 0, H::Left, V::Top},          {0.5f, 0.5f, H::Center, V::Middle}, {1, 1, H::Right, V::Bottom},
      {0, 1, H::Stretch, V::Stretch},   {0.2f, 0.8f, H::Custom, V::Custom}, {1, 0, H::Custom, V::Custom},
      {0.3f, 0.3f, H::Custom, V::Custom},
  };
  auto& rect = Element("e", {0, 0}, {10, 10});
  for (const Case& c : anchorCases) {
    SCOPED_TRACE(testing::Message() << c.min << ", " << c.max);
    rect.anchorMin = {c.min, c.min};
    rect.anchorMax = {c.max, c.max};
    EXPECT_EQ(GUIBaseExt::GetHorizontalAnchor(rect), c.horizontal);
    EXPECT_EQ(GUIBaseExt::GetVerticalAnchor(rect), c.vertical);
  }
  const Case pivotCases[] = {
      {0, 0, H::Left, V::Top},
      {0.5f, 0, H::Center, V::Middle},
      {1, 0, H::Right, V::Bottom},
      {0.25f, 0, H::Custom, V::Custom},
  };
  for (const Case& c : pivotCases) {
    SCOPED_TRACE(testing::Message() << "pivot " << c.min);
    rect.pivot = {c.min, c.min};
    EXPECT_EQ(GUIBaseExt::GetHorizontalPivot(rect), c.horizontal);
    EXPECT_EQ(GUIBaseExt::GetVerticalPivot(rect), c.vertical);
  }
}

TEST_F(GUIBaseExtTest, SizesAndTheWorldRectangleOfAnElementOrItsGraphic) {
  auto& rect = Element("e", {100, -50}, {200, 80});
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  Layout();
  const engine::Rect world = GUIBaseExt::GetWorldRect(image);
  EXPECT_FLOAT_EQ(world.x, 540 + 100 - 100);
  EXPECT_FLOAT_EQ(world.y, 960 - 50 - 40);
  EXPECT_FLOAT_EQ(world.width, 200);
  EXPECT_FLOAT_EQ(world.height, 80);

  EXPECT_EQ(&GUIBaseExt::SetDeltaWidth(rect, 300), &rect);
  EXPECT_EQ(GUIBaseExt::SetDeltaHeight(image, 90), &rect);
  EXPECT_EQ(GUIBaseExt::GetDeltaSize(rect), (Vector2{300, 90}));
  EXPECT_FLOAT_EQ(GUIBaseExt::GetWidth(image), 300);
  EXPECT_FLOAT_EQ(GUIBaseExt::GetHeight(rect), 90);

  // Stretched: the size is the parent's span plus the delta, the delta stays as set.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0};
  GUIBaseExt::SetDeltaSize(rect, {-80, 120});
  EXPECT_EQ(GUIBaseExt::GetSize(rect), (Vector2{1000, 120}));
  EXPECT_FLOAT_EQ(GUIBaseExt::GetDeltaWidth(image), -80);
}

TEST_F(GUIBaseExtTest, AGraphicWithoutARectangleIsReportedAndChangesNothing) {
  auto& image = engine::GameObject::Create("loose").AddComponent<engine::Image>();
  engine::LogCapture log;
  EXPECT_EQ(GUIBaseExt::SetDeltaSize(image, {5, 5}), nullptr);
  EXPECT_EQ(GUIBaseExt::GetSize(image), (Vector2{0, 0}));
  EXPECT_EQ(GUIBaseExt::GetHorizontalAnchor(image), H::Custom);
  EXPECT_TRUE(log.Contains("GUIBaseExt: 'loose' has no rectangle transform; it reads as zero"));
}

// The area-weighted centre of what the image fills, from the triangles it draws, relative to
// the image's centre.
Vector2 FilledCentre(const engine::UiMesh& mesh, Vector2 centre) {
  double area = 0, cx = 0, cy = 0;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const auto& a = mesh.vertices[mesh.indices[i]];
    const auto& b = mesh.vertices[mesh.indices[i + 1]];
    const auto& c = mesh.vertices[mesh.indices[i + 2]];
    const double t = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    area += t;
    cx += t * (a.x + b.x + c.x) / 3;
    cy += t * (a.y + b.y + c.y) / 3;
  }
  if (area == 0) return {0, 0};
  return {static_cast<float>(cx / area) - centre.x, static_cast<float>(cy / area) - centre.y};
}

TEST_F(GUIBaseExtTest, RadialCutOffsFillFromTheTopAndTheCentredOneTurnsTheArcOntoTheTop) {
  struct Case {
    const char* what;
    bool centred;
    float ratio;
    float fill, turn;
    float direction;  // degrees clockwise from straight up to the filled part's centre
  };
  const Case cases[] = {
      {"a quarter from the top", false, 0.25f, 0.25f, 0, 45},
      {"a quarter centred", true, 0.25f, 0.25f, 45, 0},
      {"a half centred", true, 0.5f, 0.5f, 90, 0},
      {"three quarters centred", true, 0.75f, 0.75f, 135, 0},
  };
  auto& rect = Element("gauge", {0, 0}, {200, 200});
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.centred) {
      GUIBaseExt::CutOffRadial360Centerized(image, c.ratio);
    } else {
      rect.setLocalRotationZ(30);  // a turn left from before is undone
      GUIBaseExt::CutOffRadial360Top(image, c.ratio);
    }
    EXPECT_EQ(image.type, engine::Image::Type::Filled);
    EXPECT_EQ(image.fillMethod, engine::Image::FillMethod::Radial360);
    EXPECT_EQ(image.fillOrigin, static_cast<int>(engine::Image::Origin360::Top));
    EXPECT_TRUE(image.fillClockwise);
    EXPECT_FLOAT_EQ(image.fillAmount, c.fill);
    EXPECT_NEAR(rect.localRotationZ(), c.turn, 1e-3);
    const Vector2 centre = FilledCentre(Collect(), {540, 960});
    const float clockwiseFromUp = std::atan2(centre.x, centre.y) * 180 / 3.14159265f;
    EXPECT_NEAR(clockwiseFromUp, c.direction, 0.5);
    EXPECT_GT(centre.magnitude(), 1);
  }
}

TEST_F(GUIBaseExtTest, ARatioOutsideZeroToOneIsClamped) {
  auto& image = Element("gauge", {0, 0}, {200, 200}).gameObject().AddComponent<engine::Image>();
  GUIBaseExt::CutOffRadial360Centerized(image, 1.5f);
  EXPECT_FLOAT_EQ(image.fillAmount, 1);
  GUIBaseExt::CutOffRadial360Top(image, -0.2f);
  EXPECT_FLOAT_EQ(image.fillAmount, 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::Image;
using engine::UiMesh;
using engine::Vector2;

// The area the mesh covers and its bounds, from its triangles.
struct Cover {
  float area = 0, minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};
Cover Covered(const UiMesh& mesh) {
  Cover c;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const auto& a = mesh.vertices[mesh.indices[i]];
    const auto& b = mesh.vertices[mesh.indices[i + 1]];
    const auto& d = mesh.vertices[mesh.indices[i + 2]];
    c.area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  for (const auto& v : mesh.vertices) {
    c.minX = std::min(c.minX, v.x);
    c.maxX = std::max(c.maxX, v.x);
    c.minY = std::min(c.minY, v.y);
    c.maxY = std::max(c.maxY, v.y);
  }
  return c;
}

class ImageTest : public ui_test::UiFixture {
 protected:
  // A 200 x 200 image whose lower-left corner is at (100, 100) on screen.
  Image& Square() {
    engine::RectTransform& rt = Element("Image", {}, {200, 200});
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.setAnchoredPosition({100, 100});
    return rt.gameObject().AddComponent<Image>();
  }
};

TEST_F(ImageTest, FillsCoverTheRightPartOfTheRectangle) {
  struct Case {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;                      // of the 200 x 200 square
    float minX, minY, maxX, maxY;    // bounds on screen
  };
  const float full = 200 * 200;
  const Case cases[] = {
      {"radial 360 from the top, a quarter: the top-right quarter", Image::FillMethod::Radial360, 2, true, 0.25f,
       full / 4, 200, 200, 300, 300},
      {"radial 360 from the top, a quarter counter-clockwise: top-left", Image::FillMethod::Radial360, 2, false, 0.25f,
       full / 4, 100, 200, 200, 300},
      {"radial 360 from the bottom, a half clockwise: the left half", Image::FillMethod::Radial360, 0, true, 0.5f,
       full / 2, 100, 100, 200, 300},
      {"radial 360, all of it", Image::FillMethod::Radial360, 2, true, 1, full, 100, 100, 300, 300},
      {"radial 360 from the top, an eighth: half of the top-right quarter", Image::FillMethod::Radial360, 2, true,
       0.125f, full / 8, 200, 200, 300, 300},
      {"radial 90 from the lower left, a half: the triangle under the diagonal's upper side",
       Image::FillMethod::Radial90, 0, true, 0.5f, full / 2, 100, 100, 300, 300},
      {"radial 180 from the bottom, a half clockwise: the left half", Image::FillMethod::Radial180, 0, true, 0.5f,
       full / 2, 100, 100, 200, 300},
      {"horizontal from the right, 0.3", Image::FillMethod::Horizontal, 1, true, 0.3f, full * 0.3f, 240, 100, 300, 300},
      {"vertical from the bottom, 0.75", Image::FillMethod::Vertical, 0, true, 0.75f, full * 0.75f, 100, 100, 300, 250},
  };
  Image& image = Square();
  image.type = Image::Type::Filled;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    Cover cover = Covered(Collect());
    EXPECT_NEAR(cover.area, c.area, 1);
    EXPECT_NEAR(cover.minX, c.minX, 1e-2f);
    EXPECT_NEAR(cover.minY, c.minY, 1e-2f);
    EXPECT_NEAR(cover.maxX, c.maxX, 1e-2f);
    EXPECT_NEAR(cover.maxY, c.maxY, 1e-2f);
  }
}

TEST_F(ImageTest, AnEmptyFillDrawsNothing) {
  Image& image = Square();
  image.type = Image::Type::Filled;
  image.fillAmount = 0;
  EXPECT_TRUE(Collect().indices.empty());
}

TEST_F(ImageTest, ARadialFillSamplesThePictureWhereItDraws) {
  auto texture = std::make_shared<engine::Texture2D>("atlas", 400, 400, engine::Texture2D::Format::RGBA8);
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = texture;
  sprite->rect = {100, 0, 200, 100};  // the top middle of the atlas
  Image& image = Square();
  image.sprite = sprite;
  image.type = Image::Type::Filled;
  image.fillMethod = Image::FillMethod::Radial360;
  image.fillOrigin = 2;
  image.fillAmount = 0.25f;
  const UiMesh& mesh = Collect();
  ASSERT_EQ(mesh.commands.size(), 1u);
  EXPECT_EQ(mesh.commands[0].texture, texture.get());
  for (const auto& v : mesh.vertices) {
    // The top-right quarter of the picture: u in [0.5, 0.75], v (down) in [0, 0.125].
    EXPECT_NEAR(v.u, 0.25f + (v.x - 100) / 200 * 0.5f, 1e-4f);
    EXPECT_NEAR(v.v, (300 - v.y) / 200 * 0.25f, 1e-4f);
    EXPECT_GE(v.u, 0.5f - 1e-4f);
    EXPECT_LE(v.v, 0.125f + 1e-4f);
  }
}

TEST_F(ImageTest, ASlicedImageKeepsItsCornersAndShrinksThemWhenTooSmall) {
  auto texture = std::make_shared<engine::Texture2D>("atlas", 64, 64, engine::Texture2D::Format::RGBA8);
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = texture;
  sprite->rect = {0, 0, 64, 64};
  sprite->border = {16, 16, 16, 16};
  Image& image = Square();
  image.sprite = sprite;
  image.type = Image::Type::Sliced;
  const UiMesh& mesh = Collect();
  EXPECT_EQ(mesh.indices.size(), 9u * 6);
  // The first quad is the lower-left corner: 16 x 16 pixels on screen, the picture's corner.
  EXPECT_NEAR(mesh.vertices[2].x - mesh.vertices[0].x, 16, 1e-3f);
  EXPECT_NEAR(mesh.vertices[2].y - mesh.vertices[0].y, 16, 1e-3f);
  EXPECT_NEAR(mesh.vertices[0].v, 1, 1e-5f);
  EXPECT_NEAR(mesh.vertices[2].v, 0.75f, 1e-5f);

  image.rectTransform()->sizeDelta = {16, 200};  // narrower than both side borders
  const UiMesh& narrow = Collect();
  EXPECT_NEAR(narrow.vertices[2].x - narrow.vertices[0].x, 8, 1e-3f);
  EXPECT_NEAR(Covered(narrow).area, 16 * 200, 1e-2f);

  image.fillCenter = false;
  image.rectTransform()->sizeDelta = {200, 200};
  EXPECT_EQ(Collect().indices.size(), 8u * 6);
}

TEST_F(ImageTest, PreserveAspectFitsThePictureAboutThePivot) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->rect = {0, 0, 100, 50};
  Image& image = Square();
  image.sprite = sprite;
  image.preserveAspect = true;
  Cover cover = Covered(Collect());
  // Pivot at the lower-left: the 200 x 100 picture sits on the bottom edge.
  EXPECT_NEAR(cover.minY, 100, 1e-3f);
  EXPECT_NEAR(cover.maxY, 200, 1e-3f);
  EXPECT_NEAR(cover.maxX, 300, 1e-3f);
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiMesh.h"
#include "gfx/DrawList.h"
#include "gfx/Renderer.h"
#include "gfx/UiRenderer.h"
#include "gfx/OffscreenGl.h"
#include "support/SceneFixture.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Texture2D;
using engine::UiDrawCommand;
using engine::UiMesh;

constexpr int kSize = 64;
constexpr std::uint8_t kBackground[3] = {0, 0, 51};

class UiRendererTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing_support::OffscreenContext(why)) GTEST_SKIP() << why;
    target_ = std::make_unique<testing_support::OffscreenTarget>(kSize, kSize);
    ASSERT_TRUE(target_->complete());
    std::string error;
    ASSERT_TRUE(scene_.Init(error)) << error;
    ui_ = std::make_unique<gfx::UiRenderer>(scene_);
    ASSERT_TRUE(ui_->Init(error)) << error;
  }
  void TearDown() override {
    ui_.reset();
    target_.reset();
  }

  // One quad from `r` (pixels, y up) with texture coordinates `uv` (v down), as a command of its
  // own unless `join` extends the last one.
  static void Quad(UiMesh& mesh, Rect r, Color c, const Texture2D* texture = nullptr, Rect uv = {0, 0, 1, 1},
                   bool join = false) {
    auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({r.x, r.y, uv.x, uv.y + uv.height, c});
    mesh.vertices.push_back({r.x + r.width, r.y, uv.x + uv.width, uv.y + uv.height, c});
    mesh.vertices.push_back({r.x + r.width, r.y + r.height, uv.x + uv.width, uv.y, c});
    mesh.vertices.push_back({r.x, r.y + r.height, uv.x, uv.y, c});
    if (!join || mesh.commands.empty()) {
      UiDrawCommand cmd;
      cmd.texture = texture;
      cmd.firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
      mesh.commands.push_back(cmd);
    }
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + k);
    mesh.commands.back().indexCount += 6;
  }

  gfx::Image Draw(const UiMesh& mesh, Color background = Color(0, 0, 0.2f)) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kSize, kSize);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gfx::Viewport vp{0, 0, kSize, kSize};
    ui_->Draw(mesh, vp);
    return scene_.ReadPixels(vp);
  }

  // The pixel at (x, y), y up from the bottom as the mesh has it.
  static const std::uint8_t* At(const gfx::Image& img, int x, int y) {
    return &img.rgba[static_cast<std::size_t>(((kSize - 1 - y) * kSize + x) * 4)];
  }
  static void ExpectRgb(const gfx::Image& img, int x, int y, int r, int g, int b, int tolerance = 2) {
    const std::uint8_t* p = At(img, x, y);
    EXPECT_NEAR(p[0], r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p[1], g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p[2], b, tolerance) << "at " << x << "," << y;
  }
  static void ExpectBackground(const gfx::Image& img, int x, int y) {
    ExpectRgb(img, x, y, kBackground[0], kBackground[1], kBackground[2], 1);
  }

  gfx::Renderer scene_;
  std::unique_ptr<testing_support::OffscreenTarget> target_;
  std::unique_ptr<gfx::UiRenderer> ui_;
};

TEST_F(UiRendererTest, ColourQuadsCoverageGlyphsAndHalfAlphaLandOnTheirPixels) {
  // A glyph-like coverage page: the left half of its 4 x 4 pixels inked, the right half empty.
  Texture2D glyph("glyph", 4, 4, Texture2D::Format::Alpha8);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) glyph.pixels()[static_cast<std::size_t>(y * 4 + x)] = 255;
  UiMesh mesh;
  Quad(mesh, {8, 8, 16, 16}, Color(1, 0, 0));
  Quad(mesh, {32, 8, 24, 16}, Color(0, 1, 0), &glyph);
  Quad(mesh, {8, 40, 48, 16}, Color(1, 1, 1, 0.5f));
  gfx::Image img = Draw(mesh);
  EXPECT_EQ(ui_->drawCalls(), 3);

  ExpectRgb(img, 16, 16, 255, 0, 0);
  ExpectRgb(img, 8, 8, 255, 0, 0);  // the quad's first pixel
  ExpectBackground(img, 7, 16);
  ExpectBackground(img, 24, 16);  // its right edge, 8 + 16, is outside
  ExpectBackground(img, 16, 24);
  ExpectRgb(img, 36, 16, 0, 255, 0);  // inked: the vertex colour, covering the background
  ExpectBackground(img, 52, 16);       // no ink
  ExpectRgb(img, 30, 48, 128, 128, 153);  // half white over the background
}

TEST_F(UiRendererTest, ClipRectanglesCutCommandsAndEmptyOnesDrawNothing) {
  struct Case {
    const char* name;
    Rect clip;
    int inX, inY;    // a pixel inside the clip, or -1 when nothing should show
    int outX, outY;  // a pixel of the quad cut away
  };
  const Case cases[] = {
      {"middle", {16, 16, 32, 32}, 20, 20, 15, 20},
      {"top right", {40, 50, 100, 100}, 45, 55, 45, 49},
      {"past the viewport", {-20, -20, 30, 30}, 5, 5, 12, 5},
      {"empty", {10, 10, 0, 20}, -1, -1, 10, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiMesh mesh;
    Quad(mesh, {0, 0, kSize, kSize}, Color(1, 1, 0));
    mesh.commands[0].clipped = true;
    mesh.commands[0].clipRect = c.clip;
    Quad(mesh, {0, 0, 4, 4}, Color(1, 0, 1));  // not clipped
    gfx::Image img = Draw(mesh);
    if (c.inX >= 0) ExpectRgb(img, c.inX, c.inY, 255, 255, 0);
    ExpectBackground(img, c.outX, c.outY);
    ExpectRgb(img, 1, 1, 255, 0, 255);
    EXPECT_EQ(ui_->drawCalls(), c.inX >= 0 ? 2 : 1);
  }
}

TEST_F(UiRendererTest, TransparentTexelsDoNotDarkenTheEdgesOfASprite) {
  // An opaque white texel beside a transparent black one, stretched across the viewport: the
  // filtered row fades from white to the (white) background without going grey in between.
  Texture2D sprite("edge", 2, 1, Texture2D::Format::RGBA8);
  auto& px = sprite.pixels();
  px = {255, 255, 255, 255, 0, 0, 0, 0};
  UiMesh mesh;
  Quad(mesh, {0, 0, kSize, kSize}, Color::white(), &sprite);
  gfx::Image img = Draw(mesh, Color::white());
  for (int x = 0; x < kSize; ++x) ASSERT_GE(At(img, x, 32)[0], 253) << "at x " << x;

  // Whatever colour a transparent texel keeps never shows: over black, the row fades from white
  // to black through grey, with no red anywhere.
  px = {255, 255, 255, 255, 255, 0, 0, 0};
  sprite.MarkChanged();
  img = Draw(mesh, Color::black());
  EXPECT_GT(At(img, 8, 32)[0], 240);
  ExpectRgb(img, 56, 32, 0, 0, 0);
  const std::uint8_t* middle = At(img, 32, 32);
  EXPECT_NEAR(middle[0], 128, 12);
  EXPECT_NEAR(middle[0], middle[1], 2);
}

TEST_F(UiRendererTest, TexturesAndTheMeshUploadOnceAndAgainWhenTheirVersionMovesOn) {
  Texture2D page("page", 2, 2, Texture2D::Format::RGBA8);
  for (std::size_t p = 0; p < page.pixels().size(); p += 4) page.pixels()[p] = page.pixels()[p + 3] = 255;
  UiMesh mesh;
  Quad(mesh, {0, 0, 32, 32}, Color::white(), &page);
  Quad(mesh, {32, 0, 32, 32}, Color::white(), &page);  // the same page twice: still one upload
  Quad(mesh, {0, 32, 32, 32}, Color(0, 0, 1));
  gfx::Image img = Draw(mesh);
  EXPECT_EQ(ui_->uploads(), 1);
  EXPECT_EQ(ui_->cachedTextures(), 1u);
  EXPECT_EQ(ui_->drawCalls(), static_cast<int>(mesh.commands.size()));
  ExpectRgb(img, 40, 16, 255, 0, 0);

  Draw(mesh);
  EXPECT_EQ(ui_->uploads(), 0);

  // A mesh the batcher wrote (a version above 0) is sent once per version; by hand (0), always.
  const long long sent = ui_->meshUploads();
  mesh.version = 7;
  Draw(mesh);
  Draw(mesh);
  EXPECT_EQ(ui_->meshUploads(), sent + 1);
  for (std::size_t v = 8; v < 12; ++v) mesh.vertices[v].color = Color(1, 0, 0);  // the blue quad turns red
  ++mesh.version;
  img = Draw(mesh);
  EXPECT_EQ(ui_->meshUploads(), sent + 2);
  ExpectRgb(img, 16, 48, 255, 0, 0);
  mesh.version = 0;

  for (std::size_t p = 0; p < page.pixels().size(); p += 4) page.pixels()[p] = 0, page.pixels()[p + 1] = 255;
  page.MarkChanged();
  img = Draw(mesh);
  EXPECT_EQ(ui_->uploads(), 1);
  ExpectRgb(img, 40, 16, 0, 255, 0);
}

TEST_F(UiRendererTest, AModelCommandDrawsItsSubtreeLitInItsRectangleOnly) {
  // A white cube, 0.2 units wide at 100 pixels a unit: 20 pixels round the rectangle's centre;
  // on the interface layer, so the 3D pass leaves it out.
  auto& root = engine::GameObject::Create("portrait");
  root.setLayer(gfx::kUiLayer);
  root.transform().setPosition({50, 0, 0});
  auto& cube = engine::GameObject::Create("cube");
  cube.setLayer(gfx::kUiLayer);
  cube.transform().SetParent(&root.transform(), false);
  cube.transform().setLocalScale(0.2f);
  auto& r = cube.AddComponent<engine::MeshRenderer>();
  r.mesh = engine::Mesh::Make(engine::Mesh::Shape::Box);
  r.materials = {std::make_shared<engine::Material>("m", Color::white())};
  Frames(1);
  EXPECT_TRUE(gfx::Collect(scene(), kSize, kSize, 0).batches.empty());

  UiMesh mesh;
  Quad(mesh, {0, 0, kSize, kSize}, Color(0.5f, 0.5f, 0.5f));  // a panel behind the model
  UiDrawCommand model;
  model.kind = UiDrawCommand::Kind::Model;
  model.model = &root;
  model.modelRect = {16, 16, 32, 32};
  model.pixelsPerUnit = 100;
  model.modelTint = Color(1, 0, 0);
  mesh.commands.push_back(model);
  Quad(mesh, {0, 0, 8, 8}, Color(0, 0, 1));  // over it again
  gfx::Image img = Draw(mesh);

  const std::uint8_t* centre = At(img, 32, 32);
  EXPECT_GT(centre[0], 150);  // lit, red by the tint
  EXPECT_LT(centre[1], 10);
  ExpectRgb(img, 32, 44, 128, 128, 128);  // inside the rectangle, beside the cube: the panel
  ExpectRgb(img, 4, 4, 0, 0, 255);
  EXPECT_EQ(ui_->drawCalls(), 3);

  // In a rectangle narrower than the cube (centred on x = 28, the cube spans 18-37), it is cut
  // at the rectangle's sides.
  model.modelRect = {20, 16, 16, 32};
  mesh.commands[1] = model;
  img = Draw(mesh);
  EXPECT_GT(At(img, 21, 32)[0], 150);
  EXPECT_LT(At(img, 21, 32)[1], 10);
  ExpectRgb(img, 19, 32, 128, 128, 128);
  ExpectRgb(img, 36, 32, 128, 128, 128);
}

}  // namespace

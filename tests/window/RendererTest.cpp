#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "gfx/DrawList.h"
#include "gfx/OffscreenGl.h"
#include "gfx/Renderer.h"
#include "support/SceneFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;

constexpr int kSize = 64;

// The renderer on an off-screen OpenGL ES 3 context, drawing into a 64 x 64 framebuffer: no X
// server needed.
class RendererTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing_support::OffscreenContext(why)) GTEST_SKIP() << why;
    ready_ = true;
    target_ = std::make_unique<testing_support::OffscreenTarget>(kSize, kSize);
    ASSERT_TRUE(target_->complete());
    renderer_ = std::make_unique<gfx::Renderer>();
    std::string error;
    ASSERT_TRUE(renderer_->Init(error)) << error;

    // Lit by a white ambient light alone, a surface shows its colour as it is.
    ambient_ = engine::RenderSettings::ambientLight();
    engine::RenderSettings::setAmbientLight(Color::white());
    auto& cam = GameObject::Create("cam");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    camera_ = &cam.AddComponent<engine::Camera>();
    camera_->orthographic = true;
    camera_->orthographicSize = 2;  // the 64 pixels span 4 units each way
    camera_->backgroundColor = Color(0, 0, 0.2f);
  }

  void TearDown() override {
    if (!ready_) return;
    engine::RenderSettings::setAmbientLight(ambient_);
    renderer_.reset();
    target_.reset();
  }

  void Box(Color c, engine::Vector3 at, Mesh::Shape shape = Mesh::Shape::Box) {
    auto& go = GameObject::Create("box");
    go.transform().setPosition(at);
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.mesh = Mesh::Make(shape);
    r.materials = {std::make_shared<engine::Material>("m", c)};
  }

  gfx::Image Draw() {
    Frames(1);
    gfx::DrawList list = gfx::Collect(scene(), kSize, kSize, 0);
    gfx::Viewport vp{0, 0, kSize, kSize};
    renderer_->Draw(list, vp, kSize, kSize, 0);
    return renderer_->ReadPixels(vp);
  }

  // Pixel at world (x, y) on the plane the camera faces; rows of the image run from the top.
  static const std::uint8_t* At(const gfx::Image& img, float x, float y) {
    int px = static_cast<int>((x / 2 + 1) * 0.5f * kSize), py = static_cast<int>((1 - (y / 2 + 1) * 0.5f) * kSize);
    return &img.rgba[static_cast<std::size_t>((py * kSize + px) * 4)];
  }

  bool ready_ = false;
  std::unique_ptr<testing_support::OffscreenTarget> target_;
  std::unique_ptr<gfx::Renderer> renderer_;
  engine::Camera* camera_ = nullptr;
  Color ambient_;
};

TEST_F(RendererTest, ShapesOfOneKindAreOneDrawAndColoursAboveOneGlowInTheirOwnHue) {
  Box(Color(1, 0.5f, 0.5f), {-1, 0, 0});
  Box(Color(1.5f, 0.5f, 0.5f, 2), {1, 0, 0});  // a red flash
  Box(Color(0, 0, 1), {0, 1.5f, 0});
  gfx::Image img = Draw();
  EXPECT_EQ(renderer_->drawCalls(), 1);
  EXPECT_EQ(renderer_->cachedShapes(), 1u);

  const std::uint8_t* plain = At(img, -1, 0);
  EXPECT_NEAR(plain[0], 255, 1);
  EXPECT_NEAR(plain[1], 128, 2);
  EXPECT_NEAR(plain[2], 128, 2);
  const std::uint8_t* blue = At(img, 0, 1.5f);
  EXPECT_LT(blue[0], 3);
  EXPECT_GT(blue[2], 250);
  const std::uint8_t* sky = At(img, -1.9f, -1.9f);
  EXPECT_EQ(sky[0], 0);
  EXPECT_NEAR(sky[2], 51, 1);

  // In a dimmer light the flash shows brighter than the plain colour and stays red: its
  // channels keep the material's proportions (1.5 : 0.5 : 0.5) instead of washing out.
  engine::RenderSettings::setAmbientLight(Color(0.4f, 0.4f, 0.4f));
  img = Draw();
  plain = At(img, -1, 0);
  const std::uint8_t* flash = At(img, 1, 0);
  EXPECT_NEAR(plain[0], 102, 2);
  EXPECT_GT(flash[0], plain[0] + 40);
  EXPECT_NEAR(flash[1], flash[0] / 3, 3);
  EXPECT_NEAR(flash[2], flash[0] / 3, 3);
}

TEST_F(RendererTest, EachShapeIsBuiltOnceAndEffectsAddOneDraw) {
  Box(Color::white(), {-1, 0, 0});
  Box(Color::white(), {1, 0, 0}, Mesh::Shape::Sphere);
  Draw();
  EXPECT_EQ(renderer_->drawCalls(), 2);
  Box(Color::white(), {0, 1, 0}, Mesh::Shape::Sphere);
  auto& burst = GameObject::Create("burst").AddComponent<engine::ParticleSystem>();
  burst.Play();
  Draw();
  EXPECT_EQ(renderer_->drawCalls(), 3);  // box, spheres, particles
  EXPECT_EQ(renderer_->cachedShapes(), 2u);
}

TEST_F(RendererTest, ASunLightsTheFacesTurnedToIt) {
  engine::RenderSettings::setAmbientLight(Color(0.2f, 0.2f, 0.2f));
  auto& sun = GameObject::Create("sun");
  sun.transform().setEulerAngles({0, 0, 0});  // shining along +z, onto the faces the camera sees
  sun.AddComponent<engine::Light>().intensity = 0.5f;
  Box(Color::white(), {0, 0, 0});
  gfx::Image lit = Draw();
  EXPECT_NEAR(At(lit, 0, 0)[0], 0.7 * 255, 2);

  sun.transform().setEulerAngles({0, 180, 0});  // from behind: only ambient reaches the front
  gfx::Image dark = Draw();
  EXPECT_NEAR(At(dark, 0, 0)[0], 0.2 * 255, 2);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "gfx/DrawList.h"
#include "support/SceneFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector3;
using gfx::Pass;

class DrawListTest : public testing_support::SceneFixture {
 protected:
  engine::MeshRenderer& Shape(std::shared_ptr<const Mesh> mesh, std::vector<engine::MaterialPtr> materials,
                              Vector3 at = {}) {
    auto& go = GameObject::Create("shape");
    go.transform().setPosition(at);
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.materials = std::move(materials);
    return r;
  }
  static engine::MaterialPtr Mat(Color c) { return std::make_shared<engine::Material>("m", c); }

  // Where a world point lands in pixels (y up), as the renderer's matrices put it.
  static Vector3 Pixel(const gfx::View& v, Vector3 world, int w, int h) {
    Vector3 ndc = (v.projection * v.view).Project(world);
    return {(ndc.x + 1) * 0.5f * static_cast<float>(w), (ndc.y + 1) * 0.5f * static_cast<float>(h), ndc.z};
  }
};

TEST_F(DrawListTest, BatchesByShapeAndPassWithColoursPerInstance) {
  for (int i = 0; i < 3; ++i) Shape(Mesh::Make(Mesh::Shape::Box), {Mat(Color(0.1f * i, 0, 0))});
  // The parts of a round field share one shape, whatever their start angle.
  for (int i = 0; i < 8; ++i) Shape(Mesh::Wedge(2, 6, 45.0f * i, 40), {Mat(Color::white()), Mat(Color(0, 0, 1))});
  Shape(Mesh::Make(Mesh::Shape::Box), {Mat(Color(1, 1, 1, 0.5f))});
  auto sea = std::make_shared<engine::Material>("LPWater", Color(0, 0.3f, 0.6f));
  sea->SetColor("_SunColor", Color(1, 0.9f, 0.7f));
  Shape(Mesh::Make(Mesh::Shape::Plane, {400, 1, 400}), {sea});
  Shape(Mesh::Make(Mesh::Shape::Sphere), {});  // no material: white
  auto& hidden = Shape(Mesh::Make(Mesh::Shape::Capsule), {Mat(Color::white())});
  hidden.gameObject().SetActive(false);
  Shape(Mesh::Make(Mesh::Shape::Cylinder), {Mat(Color::white())}).setEnabled(false);
  Shape(Mesh::Make(Mesh::Shape::Cylinder), {Mat(Color::clear())});  // nothing to see
  Frames(1);

  gfx::DrawList list = gfx::Collect(scene(), 540, 960, 0);
  ASSERT_EQ(list.batches.size(), 5u);
  EXPECT_EQ(list.instanceCount(), 14u);
  std::vector<Pass> passes;
  for (const auto& b : list.batches) passes.push_back(b.pass);
  EXPECT_EQ(passes, (std::vector<Pass>{Pass::Opaque, Pass::Opaque, Pass::Opaque, Pass::Sea, Pass::Transparent}));

  const gfx::Batch& boxes = list.batches[0];
  ASSERT_EQ(boxes.instances.size(), 3u);
  EXPECT_FLOAT_EQ(boxes.instances[2].top[0], 0.2f);
  const gfx::Batch& wedges = list.batches[1];
  ASSERT_EQ(wedges.key.shape, Mesh::Shape::Wedge);
  ASSERT_EQ(wedges.instances.size(), 8u);
  EXPECT_EQ(wedges.instances[0].top[0], 1.0f);   // the first material on top
  EXPECT_EQ(wedges.instances[0].side[0], 0.0f);  // the second on the sides
  EXPECT_EQ(wedges.instances[0].side[2], 1.0f);
  EXPECT_EQ(list.batches[2].instances[0].top[1], 1.0f);
  const gfx::Batch& water = list.batches[3];
  EXPECT_FLOAT_EQ(water.instances[0].top[2], 0.6f);   // "_Color"
  EXPECT_FLOAT_EQ(water.instances[0].side[1], 0.9f);  // "_SunColor"
  EXPECT_FLOAT_EQ(list.batches[4].instances[0].top[3], 0.5f);
}

TEST_F(DrawListTest, InstanceMatrixFollowsTheObjectAndItsParents) {
  auto& parent = GameObject::Create("parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale(2);
  auto& r = Shape(Mesh::Make(Mesh::Shape::Box, {1, 1, 1}, {0, 0, 1}), {Mat(Color::white())});
  r.transform().SetParent(&parent.transform(), false);
  r.transform().setLocalPosition({0, 1, 0});
  Frames(1);
  gfx::DrawList list = gfx::Collect(scene(), 100, 100, 0);
  ASSERT_EQ(list.batches.size(), 1u);
  gfx::Mat4 model;
  std::copy(std::begin(list.batches[0].instances[0].model), std::end(list.batches[0].instances[0].model),
            model.m.begin());
  // The mesh's centre, through the object's transform, is where the engine puts it.
  Vector3 expected = r.transform().TransformPoint({0, 0, 1});
  Vector3 got = model.TransformPoint({0, 0, 0});
  EXPECT_NEAR(got.x, expected.x, 1e-4f);
  EXPECT_NEAR(got.y, expected.y, 1e-4f);
  EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

TEST_F(DrawListTest, DrawsWhereTheEngineCameraProjects) {
  const int w = 540, h = 960;
  engine::Screen::SetSize(w, h);
  auto& go = GameObject::Create("cam");
  go.setTag("MainCamera");
  auto& cam = go.AddComponent<engine::Camera>();
  go.transform().setPosition({3, 12, -9});
  go.transform().setEulerAngles({40, -15, 5});
  cam.backgroundColor = Color(0.1f, 0.2f, 0.3f);
  Frames(1);
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    gfx::View view = gfx::Collect(scene(), w, h, 0).view;
    EXPECT_EQ(view.background, cam.backgroundColor);
    for (Vector3 world : {Vector3{0, 0, 0}, Vector3{4, 1, 2}, Vector3{-3, -2, 5}}) {
      Vector3 want = cam.WorldToScreenPoint(world);
      Vector3 got = Pixel(view, world, w, h);
      EXPECT_NEAR(got.x, want.x, 0.05f) << "ortho " << ortho;
      EXPECT_NEAR(got.y, want.y, 0.05f) << "ortho " << ortho;
      EXPECT_GT(got.z, -1);  // inside the depth range
      EXPECT_LT(got.z, 1);
    }
  }
}

TEST_F(DrawListTest, WithoutACameraLooksAtTheOriginAndWithoutASunOnlyAmbientLights) {
  Frames(1);
  gfx::DrawList list = gfx::Collect(scene(), 400, 300, 0);
  Vector3 centre = Pixel(list.view, {0, 0, 0}, 400, 300);
  EXPECT_NEAR(centre.x, 200, 0.01f);
  EXPECT_NEAR(centre.y, 150, 0.01f);
  EXPECT_EQ(list.view.sun, Color::black());
  EXPECT_EQ(list.view.ambient, engine::RenderSettings::ambientLight());

  auto& sun = GameObject::Create("sun");
  sun.transform().setEulerAngles({90, 0, 0});  // straight down
  auto& light = sun.AddComponent<engine::Light>();
  light.color = Color(1, 0.5f, 0.25f);
  light.intensity = 2;
  Frames(1);
  list = gfx::Collect(scene(), 400, 300, 0);
  EXPECT_NEAR(list.view.sunDirection.y, -1, 1e-5f);
  EXPECT_EQ(list.view.sun, Color(2, 1, 0.5f, 1));
}

TEST_F(DrawListTest, InterfaceLayerObjectsShowOnlyThroughTheirSubtree) {
  Shape(Mesh::Make(Mesh::Shape::Box), {Mat(Color(0, 1, 0))});  // the stage, on the default layer
  auto& root = GameObject::Create("portrait");
  root.setLayer(gfx::kUiLayer);
  root.transform().setPosition({5, 0, 0});
  auto& body = Shape(Mesh::Make(Mesh::Shape::Sphere), {Mat(Color(1, 0.5f, 0))}, {6, 1, 0});
  body.gameObject().setLayer(gfx::kUiLayer);
  body.transform().SetParent(&root.transform(), true);
  root.AddComponent<engine::ParticleSystem>().Play();
  Frames(1);

  gfx::DrawList scene3d = gfx::Collect(scene(), 100, 100, 0);
  ASSERT_EQ(scene3d.batches.size(), 1u);
  EXPECT_EQ(scene3d.batches[0].key.shape, Mesh::Shape::Box);
  EXPECT_TRUE(scene3d.effects.empty());

  // Turned half round the portrait's origin and faded; the stage box, not under the root, is
  // not part of it.
  gfx::DrawList portrait;
  gfx::Mat4 turn = gfx::Mat4::Translate({5, 0, 0}) * gfx::Mat4::Rotate(engine::Quaternion::Euler(0, 180, 0)) *
                   gfx::Mat4::Translate({-5, 0, 0});
  gfx::CollectSubtree(root, turn, Color(1, 1, 1, 0.5f), portrait);
  ASSERT_EQ(portrait.batches.size(), 1u);
  const gfx::Batch& b = portrait.batches[0];
  EXPECT_EQ(b.pass, Pass::Transparent);
  ASSERT_EQ(b.instances.size(), 1u);
  EXPECT_FLOAT_EQ(b.instances[0].top[1], 0.5f);
  EXPECT_FLOAT_EQ(b.instances[0].top[3], 0.5f);
  gfx::Mat4 model;
  std::copy(std::begin(b.instances[0].model), std::end(b.instances[0].model), model.m.begin());
  Vector3 centre = model.TransformPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 4, 1e-4f);
  EXPECT_NEAR(centre.y, 1, 1e-4f);
  EXPECT_NEAR(centre.z, 0, 1e-4f);
}

}  // namespace

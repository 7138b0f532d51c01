#include <gtest/gtest.h>

#include "engine/core/PositionConstraint.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "support/SceneFixture.h"

namespace {

using engine::Vector3;
using RenderModelTest = testing_support::SceneFixture;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(RenderModelTest, CameraProjectsAndUnprojectsScreenPoints) {
  engine::Screen::SetSize(1080, 1920);
  auto& go = engine::GameObject::Create("cam");
  go.setTag("MainCamera");
  auto& cam = go.AddComponent<engine::Camera>();
  go.transform().setPosition({0, 10, -10});
  go.transform().setEulerAngles({45, 0, 0});
  EXPECT_EQ(engine::Camera::main(), &cam);

  // The point the camera looks at lands in the middle of the screen.
  Vector3 centre = cam.WorldToScreenPoint({0, 0, 0});
  ExpectNear(centre, {540, 960, std::sqrt(200.0f)});
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    for (Vector3 world : {Vector3{3, 0, 2}, Vector3{-4, 1, -1}, Vector3{0.5f, 2, 6}}) {
      ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(world)), world);
    }
  }
  // Right of the camera is right on the screen; up is up.
  cam.orthographic = false;
  EXPECT_GT(cam.WorldToScreenPoint({1, 0, 0}).x, 540);
  EXPECT_GT(cam.WorldToScreenPoint({0, 1, 0}).y, 960);
}

TEST_F(RenderModelTest, TrailKeepsPointsForItsTimeAndNoneAtTimeZero) {
  auto& go = engine::GameObject::Create("trail");
  auto& trail = go.AddComponent<engine::TrailRenderer>();
  trail.time = 0.5f;
  for (int i = 0; i < 60; ++i) {
    go.transform().setPosition({i * 0.2f, 0, 0});
    Frames(1);
  }
  // 0.5 s at 60 frames per second: about 30 points survive.
  EXPECT_NEAR(trail.positionCount(), 31, 1);
  EXPECT_FLOAT_EQ(trail.GetPosition(trail.positionCount() - 1).x, 59 * 0.2f);
  trail.time = 0;
  Frames(1);
  EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(RenderModelTest, ParticlesRestartOnPlayAndEndAfterTheirDuration) {
  auto& ps = engine::GameObject::Create("fx").AddComponent<engine::ParticleSystem>();
  ps.duration = 0.2f;
  ps.startLifetime = 0.1f;
  ps.Play();
  Frames(6);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_GT(ps.time(), 0.05f);
  ps.Stop();
  ps.Play();
  EXPECT_EQ(ps.time(), 0.0f);
  EXPECT_EQ(ps.playCount(), 2);
  Frames(30);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(RenderModelTest, PositionConstraintFollowsTheChosenAxesOnlyWhileActive) {
  auto& target = engine::GameObject::Create("fighter");
  auto& claw = engine::GameObject::Create("claw");
  auto& c = claw.AddComponent<engine::PositionConstraint>();
  c.source = &target.transform();
  c.affectY = false;
  claw.transform().setPosition({0, 7, 0});
  target.transform().setPosition({2, 1, 3});
  Frames(1);
  ExpectNear(claw.transform().position(), {0, 7, 0});
  c.constraintActive = true;
  Frames(1);
  ExpectNear(claw.transform().position(), {2, 7, 3});
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "base/ExtCamHelper.h"
#include "base/InputHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::InputEvent;
using engine::Vector2;
using QelBase::ExtCamHelper;
using QelBase::InputHelper;

class ScreenHelpersTest : public player_tests::PlayerFixture {
 protected:
  // A 200 x 100 button centred at (500, 500), turned by `degrees` on the screen.
  engine::RectTransform& Button(float degrees = 0) {
    GameObject& go = GameObject::Create("Button");
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {200, 100};
    rect.raycastTarget = true;
    rect.setAnchoredPosition({500, 500});
    rect.setLocalRotationZ(degrees);
    return rect;
  }
};

TEST_F(ScreenHelpersTest, RectContainsPointsAsPlacedAndTurned) {
  auto& flat = Button();
  EXPECT_TRUE(flat.ContainsScreenPoint({590, 540}));
  EXPECT_FALSE(flat.ContainsScreenPoint({500, 560}));
  // Turned a quarter, the long side stands upright.
  auto& upright = Button(90);
  EXPECT_TRUE(upright.ContainsScreenPoint({500, 590}));
  EXPECT_FALSE(upright.ContainsScreenPoint({590, 500}));
  EXPECT_NEAR(upright.localRotationZ(), 90, 1e-3);
}

TEST_F(ScreenHelpersTest, TouchDownOnlyCountsPressesOffTheInterface) {
  InputHelper::CreateEventSystem(-1);
  Button();
  Frames(1);

  Step(InputEvent::MouseDown({500, 500}));
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_FALSE(InputHelper::GetTouchDown()) << "a press on the button";
  Step(InputEvent::MouseUp({500, 500}));
  Step(InputEvent::MouseDown({100, 100}));
  EXPECT_TRUE(InputHelper::GetTouchDown());
  Step(InputEvent::MouseUp({100, 100}));

  // With touches, the first finger decides, wherever the mouse is.
  Step(InputEvent::TouchDown(3, {500, 500}));
  EXPECT_FALSE(InputHelper::GetTouchDown());
  Step(InputEvent::TouchUp(3, {500, 500}));
  Step(InputEvent::TouchDown(4, {50, 50}));
  EXPECT_TRUE(InputHelper::GetTouchDown());
  Frames(1);
  EXPECT_FALSE(InputHelper::GetTouchDown()) << "only in the frame it went down";
}

TEST_F(ScreenHelpersTest, TouchDownWithoutEventSystemIsAnyPress) {
  Button();
  Step(InputEvent::MouseDown({500, 500}));
  EXPECT_TRUE(InputHelper::GetTouchDown());
}

TEST_F(ScreenHelpersTest, CreateEventSystemMakesOneAndSetsTheThreshold) {
  InputHelper::CreateEventSystem(-1);
  GameObject* holder = scene().Find("EventSystem");
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->GetComponent<engine::StandaloneInputModule>(), nullptr);
  engine::EventSystem* system = engine::EventSystem::current();
  ASSERT_EQ(system, holder->GetComponent<engine::EventSystem>());
  EXPECT_EQ(system->pixelDragThreshold, 10) << "a negative threshold leaves it alone";

  InputHelper::CreateEventSystem(25);
  EXPECT_EQ(scene().FindObjectsOfType<engine::EventSystem>().size(), 1u);
  EXPECT_EQ(system->pixelDragThreshold, 25);
}

TEST_F(ScreenHelpersTest, BackButtonIsEscape) {
  Step(InputEvent::KeyDown(engine::KeyCode::Escape));
  EXPECT_TRUE(InputHelper::GetBackButtonDown());
  EXPECT_FALSE(InputHelper::GetBackButtonUp());
  Step(InputEvent::KeyUp(engine::KeyCode::Escape));
  EXPECT_FALSE(InputHelper::GetBackButtonDown());
  EXPECT_TRUE(InputHelper::GetBackButtonUp());
}

class ExtCamHelperTest : public player_tests::PlayerFixture {
 protected:
  engine::Camera& MakeCamera(bool orthographic) {
    auto& camera = GameObject::Create("Camera").AddComponent<engine::Camera>();
    camera.orthographic = orthographic;
    camera.orthographicSize = 5;
    camera.fieldOfView = 60;
    return camera;
  }
};

TEST_F(ExtCamHelperTest, ScalesCompareAspectRatios) {
  // A 16:9 picture on a 9:16 screen must shrink to fit its width.
  float w = ExtCamHelper::GetScaleToAdjustWidth(1600, 900, 900, 1600);
  EXPECT_NEAR(w, (900.0f / 1600) / (1600.0f / 900), 1e-6);
  EXPECT_NEAR(ExtCamHelper::GetScaleToAdjustHeight(1600, 900, 900, 1600), 1 / w, 1e-4);
}

TEST_F(ExtCamHelperTest, ZoomDividesSizeOrHalfAngleTangent) {
  auto& ortho = MakeCamera(true);
  ExtCamHelper::Zoom(ortho, 2);
  EXPECT_FLOAT_EQ(ortho.orthographicSize, 2.5f);
  auto& persp = MakeCamera(false);
  ExtCamHelper::Zoom(persp, 2);
  EXPECT_NEAR(persp.fieldOfView, 2 * std::atan(std::tan(30 * engine::Mathf::Deg2Rad) / 2) * engine::Mathf::Rad2Deg, 1e-4);

  // Scales that would leave the camera infinite or flat change nothing.
  for (float bad : {-1.0f, 0.0f, INFINITY, NAN}) {
    ExtCamHelper::Zoom(ortho, bad);
    ExtCamHelper::Zoom(persp, bad);
  }
  EXPECT_FLOAT_EQ(ortho.orthographicSize, 2.5f);
  EXPECT_NEAR(persp.fieldOfView, 2 * std::atan(std::tan(30 * engine::Mathf::Deg2Rad) / 2) * engine::Mathf::Rad2Deg, 1e-4);
  ExtCamHelper::ZoomToAdjustWidth(ortho, 0, 0);  // an empty picture
  EXPECT_FLOAT_EQ(ortho.orthographicSize, 2.5f);
  EXPECT_FALSE(ExtCamHelper::ZoomOutToAdjustWidth(ortho, 0, 0));
}

TEST_F(ExtCamHelperTest, ZoomOutOnlyWhenThePictureIsWider) {
  auto& camera = MakeCamera(true);
  // Screen 1080 x 1920: a square picture is wider than the screen, so fitting its width zooms
  // out; fitting its height would zoom in and is refused.
  EXPECT_TRUE(ExtCamHelper::ZoomOutToAdjustWidth(camera, 100, 100));
  EXPECT_NEAR(camera.orthographicSize, 5 / (1080.0f / 1920), 1e-4);
  float size = camera.orthographicSize;
  EXPECT_FALSE(ExtCamHelper::ZoomOutToAdjustHeight(camera, 100, 100));
  EXPECT_FLOAT_EQ(camera.orthographicSize, size);
  ExtCamHelper::ZoomToAdjustHeight(camera, 100, 100);
  EXPECT_NEAR(camera.orthographicSize, 5, 1e-4);
}

TEST_F(ExtCamHelperTest, ScreenWorldSize) {
  auto& ortho = MakeCamera(true);
  engine::Vector3 size = ExtCamHelper::GetScreenWorldSize(ortho, 10);
  EXPECT_NEAR(size.x, 10 * 1080.0f / 1920, 1e-4);
  EXPECT_NEAR(size.y, 10, 1e-5);
  EXPECT_EQ(size.z, 0);
  // A perspective camera at the origin looking along +z: the corner at distance 10 lies at
  // half-height tan(30°)·10.
  auto& persp = MakeCamera(false);
  size = ExtCamHelper::GetScreenWorldSize(persp, 10);
  float halfHeight = std::tan(30 * engine::Mathf::Deg2Rad) * 10;
  EXPECT_NEAR(size.y, 2 * halfHeight, 1e-3);
  EXPECT_NEAR(size.x, 2 * halfHeight * 1080.0f / 1920, 1e-3);
  EXPECT_NEAR(size.z, 20, 1e-4);
}

}  // namespace

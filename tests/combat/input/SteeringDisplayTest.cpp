/*
 * Checks how finger and mouse drags become a stick direction, and how the stick arrow, tutorial
 * finger, camera rig and rival pointer are placed. In the swipe tests, input events go in through
 * Step and NewbieSwipeCtrl turns the drag into a vector no longer than 1, with screen x as world x
 * and screen y as world z; the arrow view reads that control. The rig and pointer tests place
 * objects by hand, then run frames or call UpdatePosition and compare the resulting transforms.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/player/NewbieDirHelper.h"
#include "combat/input/NewbieIntroduceMove.h"
#include "combat/input/NewbieSwipeCtrl.h"
#include "combat/input/NewbieSwipeCtrlView.h"
#include "combat/camera/RigCamTarget.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vector3;

// Compares each component on its own and prints the whole vector on failure, so one bad axis can
// be seen in context.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

class SwipeTest : public player_tests::PlayerFixture {
 protected:
  NewbieSwipeCtrl& swipe = GameObject::Create("Swipe").AddComponent<NewbieSwipeCtrl>();
};

// The expected stick is the drag divided by 100 pixels: 50 to the right gives x = 0.5. Touching
// down alone gives zero, and frames without events leave the value as it was.
TEST_F(SwipeTest, HalfADragRightHoldsHalfTheStickUntilTheFingerLifts) {
  Frames(1);
  Step(InputEvent::TouchDown(0, {300, 900}));
  ExpectNear(swipe.Direction(), {});
  Step(InputEvent::TouchMove(0, {350, 900}));
  ExpectNear(swipe.Direction(), {0.5f, 0, 0});
  Frames(30);  // holding still
  ExpectNear(swipe.Direction(), {0.5f, 0, 0});
  Step(InputEvent::TouchUp(0, {350, 900}));
  ExpectNear(swipe.Direction(), {});
  Frames(3);
  ExpectNear(swipe.Direction(), {});
}

TEST_F(SwipeTest, DragsAddUpAndClampToTheStickLength) {
  struct Case {
    const char* name;
    engine::Vector2 to;
    Vector3 expected;
  };
  // A full push is 100 pixels. Down-left moves (-60, -80), which gives (-0.6, -0.8) of length 1,
  // while 400 to the right would give 4 and is cut to 1.
  const Case cases[] = {
      {"screen up steers along +z", {300, 1000}, {0, 0, 1}},
      {"beyond the full push stays at length 1", {700, 900}, {1, 0, 0}},
      {"down-left", {240, 820}, {-0.6f, 0, -0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Step(InputEvent::MouseDown({300, 900}));
    // In two moves, to show the pushes add up.
    engine::Vector2 half{(300 + c.to.x) / 2, (900 + c.to.y) / 2};
    Step(InputEvent::MouseMove(half));
    Step(InputEvent::MouseMove(c.to));
    ExpectNear(swipe.Direction(), c.expected);
    EXPECT_LE(swipe.Direction().magnitude(), 1.0f + 1e-6f);
    Step(InputEvent::MouseUp(c.to));
    ExpectNear(swipe.Direction(), {});
  }
}

TEST_F(SwipeTest, DraggingBackAfterTheClampReturnsTheStick) {
  Step(InputEvent::MouseDown({300, 900}));
  Step(InputEvent::MouseMove({600, 900}));  // clamped to 1
  // The clamp drops the excess. If the whole 300 pixel drag were remembered, 50 back would leave
  // 2.5, still shown as 1; from the clamped stick it leaves 1 - 0.5 = 0.5.
  Step(InputEvent::MouseMove({550, 900}));  // 50 back
  ExpectNear(swipe.Direction(), {0.5f, 0, 0});
}

TEST_F(SwipeTest, StickViewTurnsTheRigAndSlidesTheArrow) {
  GameObject& rigObject = GameObject::Create("ArrowRig");
  auto& rig = rigObject.AddComponent<engine::RectTransform>();
  rig.sizeDelta = {200, 40};
  GameObject& arrowObject = GameObject::Create("Arrow", &rigObject.transform());
  auto& arrow = arrowObject.AddComponent<engine::RectTransform>();
  auto& view = GameObject::Create("View").AddComponent<NewbieSwipeCtrlView>();
  view.input = swipe;
  view.arrawRig = rig;
  view.arraw = arrow;

  Frames(1);
  EXPECT_NEAR(rig.localRotationZ(), 90, 1e-3) << "a stick at rest points up";
  ExpectNear(arrow.transform().localPosition(), {});

  Step(InputEvent::MouseDown({300, 900}));
  Step(InputEvent::MouseMove({330, 940}));  // (0.3, 0.4): length 0.5
  EXPECT_NEAR(rig.localRotationZ(), std::atan2(0.4f, 0.3f) * engine::Mathf::Rad2Deg, 1e-3);
  // Half the rig's width of 200 times the stick length 0.5 puts the arrow 50 along the rig's local
  // x; the rig's own turn supplies the direction.
  ExpectNear(arrow.transform().localPosition(), {0.5f * 200 * 0.5f, 0, 0});
  Step(InputEvent::MouseMove({270, 900}));  // (-0.3, 0): straight left
  // 180 and -180 are the same heading, so the sign is ignored.
  EXPECT_NEAR(std::fabs(rig.localRotationZ()), 180, 1e-3);
}

TEST_F(SwipeTest, TutorialFingerSweepsAFigureOfEightAndWraps) {
  GameObject& fingerObject = GameObject::Create("Finger");
  auto& finger = fingerObject.AddComponent<engine::RectTransform>();
  auto& intro = GameObject::Create("Intro").AddComponent<NewbieIntroduceMove>();
  intro.Finger = finger;
  intro.animationSpeed = 0.5f;
  Frames(3);
  // t moves by animationSpeed per frame, not by elapsed time: three frames of 0.5 give 1.5, and
  // the thirteen run by the end give 6.5, which wraps to about 0.217.
  float t = 1.5f;
  EXPECT_NEAR(intro.t, t, 1e-5);
  ExpectNear(finger.transform().localPosition(),
             {std::sin(t) * std::fabs(std::sin(t)) * 180, std::sin(2 * t) * 80, 0});
  Frames(10);  // 6.5 passes 2π once
  EXPECT_NEAR(intro.t, 6.5f - 2 * engine::Mathf::PI, 1e-4);
}

class RigTest : public player_tests::PlayerFixture {};

TEST_F(RigTest, BacksOffAsTheTargetGrows) {
  GameObject& fighter = GameObject::Create("Fighter");
  fighter.transform().setPosition({1, 0, 2});
  GameObject& rigObject = GameObject::Create("Rig");
  rigObject.transform().setPosition({1, 8, -4});  // offset (0, 8, -6): length 10
  rigObject.transform().setEulerAngles({40, 0, 0});
  auto& rig = rigObject.AddComponent<RigCamTarget>();
  rig.ratioBySize = 0.5f;
  rig.ChangeTarget(&fighter);

  Frames(1);
  // Half of the measured length 10 becomes defaultDistance. The expected distances then follow 5 +
  // 2.5 x scale: 7.5 at scale 1 and 10 at scale 2.
  EXPECT_NEAR(rig.defaultDistance, 5, 1e-4);
  ExpectNear(rig.defaultDir, {0, 0.8f, -0.6f});
  EXPECT_NEAR(Vector3::Distance(rigObject.transform().position(), fighter.transform().position()), 7.5f, 1e-4);

  fighter.transform().setLocalScale(2);
  fighter.transform().setPosition({-3, 0, 5});
  Frames(1);
  EXPECT_NEAR(rig.currentDistance, 10, 1e-4);
  ExpectNear(rigObject.transform().position(), Vector3{-3, 0, 5} + Vector3{0, 0.8f, -0.6f} * 10);
  EXPECT_NEAR(rigObject.transform().eulerAngles().x, 40, 1e-3) << "the rig never turns";

  // Measured once: a new target is followed at the same offset, and a switched-off rig stays.
  GameObject& other = GameObject::Create("Other");
  other.transform().setPosition({10, 0, 10});
  rig.ChangeTarget(&other);
  Frames(1);
  ExpectNear(rigObject.transform().position(), Vector3{10, 0, 10} + Vector3{0, 0.8f, -0.6f} * 7.5f);
  rig.setEnabled(false);
  other.transform().setPosition({20, 0, 20});
  Frames(1);
  ExpectNear(rigObject.transform().position(), Vector3{10, 0, 10} + Vector3{0, 0.8f, -0.6f} * 7.5f);
}

TEST_F(RigTest, WaitsForATargetBeforeMeasuring) {
  GameObject& rigObject = GameObject::Create("Rig");
  rigObject.transform().setPosition({0, 6, -8});
  auto& rig = rigObject.AddComponent<RigCamTarget>();
  rig.ratioBySize = 0.5f;
  // Frames without a target must not fix the offset. It is measured once a target is set: (0, 6,
  // -8) from a fighter at the origin has length 10, which gives 5 again.
  Frames(2);
  GameObject& fighter = GameObject::Create("Fighter");
  rig.ChangeTarget(&fighter);
  Frames(1);
  EXPECT_NEAR(rig.defaultDistance, 5, 1e-4);
  engine::Destroy(fighter);
  Frames(2);  // the target gone: the rig stays where it was
  EXPECT_NEAR(rigObject.transform().position().magnitude(), 7.5f, 1e-4);
}

class DirHelperTest : public player_tests::PlayerFixture {
 protected:
  // Runs after the members below are built, which happens in the order they are declared; pointer
  // has to come before text and helper because both are attached to it.
  DirHelperTest() {
    camera.transform().setPosition({0, 0, 0});  // looking along +z
    helper.camera = camera;
    helper.nameText = text;
  }

  engine::Camera& camera = GameObject::Create("Camera").AddComponent<engine::Camera>();
  HoldBigBallActor& rival = GameObject::Create("Rival").AddComponent<HoldBigBallActor>();
  GameObject& pointer = GameObject::Create("Pointer");
  engine::Text& text = GameObject::Create("Name", &pointer.transform()).AddComponent<engine::Text>();
  NewbieDirHelper& helper = pointer.AddComponent<NewbieDirHelper>();
};

TEST_F(DirHelperTest, InitNamesAndColoursThePointer) {
  rival.PlayerName = "Zodiac";
  helper.Init(rival, engine::Color::red());
  EXPECT_EQ(text.text, "▲\nZodiac");
  EXPECT_EQ(text.color, engine::Color::red());
  EXPECT_EQ(helper.target.get(), &rival);
}

TEST_F(DirHelperTest, PointsFromTheCentreTowardAnOffScreenRival) {
  helper.Init(rival, engine::Color::white());
  const float w = kWidth, h = kHeight;
  struct Case {
    const char* name;
    Vector3 rivalAt;
    Vector3 pointerAt;
    float degrees;
    Vector3 pointing;  // where the pointer's "▲" (its up) then points on the screen
  };
  // Screen y grows upward, so the top edge is at h. Turning the pointer by -90 degrees about z
  // takes its up (0, 1) to (1, 0), toward the right edge.
  const Case cases[] = {
      {"beyond the right edge", {40, 0, 10}, {w, h / 2, 0}, -90, {1, 0, 0}},
      {"beyond the left edge", {-40, 0, 10}, {0, h / 2, 0}, 90, {-1, 0, 0}},
      {"above the top", {0, 40, 10}, {w / 2, h, 0}, 0, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rival.transform().setPosition(c.rivalAt);
    helper.UpdatePosition();
    ExpectNear(pointer.transform().position(), c.pointerAt, 0.05f);
    ExpectNear(pointer.transform().rotation() * Vector3::up(), c.pointing);
    // Compares turned vectors instead of angles, since -90 and 270 are the same turn.
    ExpectNear(pointer.transform().rotation() * Vector3::up(),
               engine::Quaternion::Euler(0, 0, c.degrees) * Vector3::up());
  }

  // Off in a corner: clamped to the corner.
  rival.transform().setPosition({40, -80, 10});
  // Right and down both overshoot, so x stops at w and y at 0.
  helper.UpdatePosition();
  ExpectNear(pointer.transform().position(), {w, 0, 0});
}

TEST_F(DirHelperTest, HiddenWhileTheRivalIsSeenDeadOrGone) {
  helper.Init(rival, engine::Color::white());
  rival.transform().setPosition({1, 1, 10});
  helper.UpdatePosition();
  ExpectNear(pointer.transform().position(), NewbieDirHelper::kOnScreenPosition);

  rival.isDead = true;
  helper.UpdatePosition();
  ExpectNear(pointer.transform().position(), NewbieDirHelper::kGonePosition);

  rival.isDead = false;
  // Alive again and off screen, the rival would earn an edge position, so kGonePosition below can
  // come only from its destruction.
  rival.transform().setPosition({40, 0, 10});
  engine::Destroy(rival.gameObject());
  Frames(1);
  helper.UpdatePosition();
  ExpectNear(pointer.transform().position(), NewbieDirHelper::kGonePosition);
}

}  // namespace

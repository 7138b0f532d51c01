/*
 * Feeds touches, mouse drags, keys and stick pushes through the engine's input and checks the
 * steering vector they produce, then checks the displays that react to steering or to a fighter's
 * position. A test builds its scene by hand, advances it with Step for an event or Frames for idle
 * time, and reads the result straight from the components. Screen points are in pixels with y up,
 * while steering lies on the ground with the drag's y carried in z. The later tests need no input:
 * a camera rig measures its offset on the first frame with a target, and a rival pointer is
 * recomputed by calling it directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/player/NewbieDirHelper.h"
#include "combat/input/NewbieIntroduceMove.h"
#include "combat/input/NewbieSwipeCtrl.h"
#include "combat/input/NewbieSwipeCtrlView.h"
#include "combat/camera/RigCamTarget.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vector3;

// The tolerance applies to each axis separately, not to the distance between the points. A miss on
// one axis prints the whole vector and lets the test go on.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

class SwipeTest : public player_tests::PlayerFixture {
 protected:
  // Built while the fixture is being constructed, after its PlayerFixture base and before SetUp,
  // so the base constructor must already leave a usable scene.
  NewbieSwipeCtrl& swipe = GameObject::Create("Swipe").AddComponent<NewbieSwipeCtrl>();
};

// A push of 100 pixels is the full stick, so 50 pixels to the right gives 0.5.
TEST_F(SwipeTest, HalfADragRightHoldsHalfTheStickUntilTheFingerLifts) {
  Frames(1);
  Step(InputEvent::TouchDown(0, {300, 900}));
  ExpectNear(swipe.Direction(), {});
  Step(InputEvent::TouchMove(0, {350, 900}));
  ExpectNear(swipe.Direction(), {0.5f, 0, 0});
  // No move event arrives in these frames, so the value must come from the push stored so far and
  // not from the latest frame's movement.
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
  // The offsets from (300, 900) are divided by 100: (-60, -80) becomes (-0.6, -0.8), which is
  // exactly length 1, while 400 pixels to the right would be 4 and is cut to 1.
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
    // The cases share one swipe, so the release has to empty the stored push or the next case
    // would start from this one's.
    ExpectNear(swipe.Direction(), {});
  }
}

// The clamp must act on the stored push itself. The 300 pixels are kept as 1, so 50 back leaves
// 0.5; an unclamped total would still be 2.5 and the stick would stay at full.
TEST_F(SwipeTest, DraggingBackAfterTheClampReturnsTheStick) {
  Step(InputEvent::MouseDown({300, 900}));
  Step(InputEvent::MouseMove({600, 900}));  // clamped to 1
  Step(InputEvent::MouseMove({550, 900}));  // 50 back
  ExpectNear(swipe.Direction(), {0.5f, 0, 0});
}

// Whichever way the camera has turned, a held key, the controller's stick and a drag move the
// fighter the way they point on the screen: right is right, up is away into the picture. (The
// fighter squares the x part of its steering, so a push that is diagonal on the ground is bent
// a little toward z: within 18 degrees.)
TEST_F(SwipeTest, KeysStickAndDragSteerAsTheScreenShowsAfterTheCameraTurned) {
  GameObject& eye = GameObject::Create("Camera");
  auto& camera = eye.AddComponent<engine::Camera>();
  HoldBigBallActor& fighter = GameObject::Create("Fighter").AddComponent<HoldBigBallActor>();
  fighter.input = &swipe;
  fighter.MoveSensitivity = 0.1f;
  // With a view set, a push is read relative to the camera's heading. The tests that leave it
  // unset expect screen right and up to map directly to +x and +z.
  swipe.view = &eye.transform();
  Frames(1);

  // Moves the fighter a few steps with what `push` holds, and returns how far its feet went on
  // the screen (pixels, y up) as seen from the camera at `yaw`.
  auto onScreen = [&](float yaw, const std::function<void()>& push, const std::function<void()>& release) {
    fighter.transform().setPosition({2, 0, 3});
    // Places the camera 12 units behind the fighter along its own line of sight, so every yaw
    // starts with the fighter in the middle of the picture. The camera then stands still, and the
    // pixel difference comes from the fighter's walk alone.
    eye.transform().setPosition(Vector3{2, 0, 3} + engine::Quaternion::Euler(50, yaw, 0) * Vector3{0, 0, -12});
    eye.transform().setEulerAngles({50, yaw, 0});
    const Vector3 before = camera.WorldToScreenPoint(fighter.transform().position());
    push();
    for (int i = 0; i < 5; ++i) {
      // The frame comes before the step so that the swipe has taken in the push by the time the
      // fighter reads it. The stick needs this most, since setting it runs no frame of its own.
      Frames(1);
      fighter.UpdatePosition();
    }
    release();
    // Lets the swipe see the release, which the caller checks for a zero direction afterwards.
    Frames(1);
    const Vector3 after = camera.WorldToScreenPoint(fighter.transform().position());
    return engine::Vector2{after.x - before.x, after.y - before.y};
  };
  // Each of these three helpers returns a push and its matching release. The arguments are
  // captured by value because the closures are stored in the case table and run long after the
  // helper has returned.
  auto key = [this](engine::KeyCode k) {
    return std::pair<std::function<void()>, std::function<void()>>{[this, k] { Step(InputEvent::KeyDown(k)); },
                                                                    [this, k] { Step(InputEvent::KeyUp(k)); }};
  };
  auto stick = [](engine::Vector2 at) {
    return std::pair<std::function<void()>, std::function<void()>>{[at] { engine::Input::SetStick(at); },
                                                                    [] { engine::Input::SetStick({}); }};
  };
  auto drag = [this](engine::Vector2 by) {
    return std::pair<std::function<void()>, std::function<void()>>{
        [this, by] {
          // The drag covers 100 pixels in the cases below, a full push, and the button is lifted
          // at the same point so that the release adds no movement.
          Step(InputEvent::MouseDown({500, 900}));
          Step(InputEvent::MouseMove({500 + by.x, 900 + by.y}));
        },
        [this, by] { Step(InputEvent::MouseUp({500 + by.x, 900 + by.y})); }};
  };
  struct Case {
    const char* name;
    std::pair<std::function<void()>, std::function<void()>> push;
    engine::Vector2 way;  // on the screen
  };
  const Case cases[] = {
      {"Right", key(engine::KeyCode::RightArrow), {1, 0}},
      {"D", key(engine::KeyCode::D), {1, 0}},
      {"Left", key(engine::KeyCode::LeftArrow), {-1, 0}},
      {"W", key(engine::KeyCode::W), {0, 1}},
      {"Down", key(engine::KeyCode::DownArrow), {0, -1}},
      {"stick right", stick({1, 0}), {1, 0}},
      {"stick up", stick({0, 1}), {0, 1}},
      {"drag right", drag({100, 0}), {1, 0}},
      {"drag down", drag({0, -100}), {0, -1}},
  };
  // The slanted yaws bring out the squared x: at -45 degrees a push right is about (0.71, 0.71) on
  // the ground and is walked as (0.5, 0.71), some 10 degrees off.
  for (float yaw : {0.0f, 90.0f, 200.0f, -45.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " with the camera turned " + std::to_string(yaw));
      const engine::Vector2 moved = onScreen(yaw, c.push.first, c.push.second);
      // Stops the test here because the next check divides by this length.
      ASSERT_GT(moved.magnitude(), 20.0f) << "the fighter moved";
      // The dot product over the length is the cosine of the angle between the walk and the wanted
      // way; 0.95 is about 18 degrees.
      EXPECT_GT((moved.x * c.way.x + moved.y * c.way.y) / moved.magnitude(), 0.95f) << moved.x << ", " << moved.y;
      EXPECT_EQ(swipe.Direction().magnitude(), 0.0f) << "released";
    }
  }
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
  // Rest needs its own rule, since the angle of a zero vector from atan2 would be 0 and point
  // right.
  EXPECT_NEAR(rig.localRotationZ(), 90, 1e-3) << "a stick at rest points up";
  ExpectNear(arrow.transform().localPosition(), {});

  Step(InputEvent::MouseDown({300, 900}));
  Step(InputEvent::MouseMove({330, 940}));  // (0.3, 0.4): length 0.5
  EXPECT_NEAR(rig.localRotationZ(), std::atan2(0.4f, 0.3f) * engine::Mathf::Rad2Deg, 1e-3);
  // The arrow slides along the rig's own x axis by the stick length times half the rig's width:
  // 0.5 * 100 = 50.
  ExpectNear(arrow.transform().localPosition(), {0.5f * 200 * 0.5f, 0, 0});
  Step(InputEvent::MouseMove({270, 900}));  // (-0.3, 0): straight left
  // Compared without sign because 180 and -180 are the same turn.
  EXPECT_NEAR(std::fabs(rig.localRotationZ()), 180, 1e-3);
}

TEST_F(SwipeTest, TutorialFingerSweepsAFigureOfEightAndWraps) {
  GameObject& fingerObject = GameObject::Create("Finger");
  auto& finger = fingerObject.AddComponent<engine::RectTransform>();
  auto& intro = GameObject::Create("Intro").AddComponent<NewbieIntroduceMove>();
  intro.Finger = finger;
  intro.animationSpeed = 0.5f;
  Frames(3);
  // Three frames at 0.5 each. The x term squares the sine but keeps its sign, giving about 179,
  // and y runs at twice the rate, giving about 11.
  float t = 1.5f;
  EXPECT_NEAR(intro.t, t, 1e-5);
  ExpectNear(finger.transform().localPosition(),
             {std::sin(t) * std::fabs(std::sin(t)) * 180, std::sin(2 * t) * 80, 0});
  Frames(10);  // 6.5 passes 2π once
  EXPECT_NEAR(intro.t, 6.5f - 2 * engine::Mathf::PI, 1e-4);
}

class RigTest : public player_tests::PlayerFixture {};

// The measured offset of length 10 is stored as a distance of 5. With the ratio at 0.5 the rig
// stands at 7.5 for scale 1 and at 10 for scale 2, so each unit of scale adds 2.5.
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
  EXPECT_NEAR(rig.defaultDistance, 5, 1e-4);
  ExpectNear(rig.defaultDir, {0, 0.8f, -0.6f});
  EXPECT_NEAR(Vector3::Distance(rigObject.transform().position(), fighter.transform().position()), 7.5f, 1e-4);

  fighter.transform().setLocalScale(2);
  fighter.transform().setPosition({-3, 0, 5});
  Frames(1);
  EXPECT_NEAR(rig.currentDistance, 10, 1e-4);
  // The rig reaches its new place within one frame, at (-3, 8, -1), with no easing to wait for.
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

// The frames without a target must not use up the one-time measurement, which is due when the
// fighter appears.
TEST_F(RigTest, WaitsForATargetBeforeMeasuring) {
  GameObject& rigObject = GameObject::Create("Rig");
  rigObject.transform().setPosition({0, 6, -8});
  auto& rig = rigObject.AddComponent<RigCamTarget>();
  rig.ratioBySize = 0.5f;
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
  // The members below are already built when this body runs. They are created in the order of
  // declaration, so the pointer must stay above the text and the helper that are attached to it.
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
  // The mark stands above the name, so the pointer's up direction is the way it points.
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
    // Directions are compared instead of angles, so -90 and 270 count as the same turn.
    ExpectNear(pointer.transform().rotation() * Vector3::up(), c.pointing);
    ExpectNear(pointer.transform().rotation() * Vector3::up(),
               engine::Quaternion::Euler(0, 0, c.degrees) * Vector3::up());
  }

  // Off in a corner: clamped to the corner.
  rival.transform().setPosition({40, -80, 10});
  helper.UpdatePosition();
  // The rival is past the right edge and below the bottom one, where y is 0.
  ExpectNear(pointer.transform().position(), {w, 0, 0});
}

TEST_F(DirHelperTest, HiddenWhileTheRivalIsSeenDeadOrGone) {
  helper.Init(rival, engine::Color::white());
  rival.transform().setPosition({1, 1, 10});
  helper.UpdatePosition();
  ExpectNear(pointer.transform().position(), NewbieDirHelper::kOnScreenPosition);

  // The rival still stands in view here, so being dead has to win over being seen.
  rival.isDead = true;
  helper.UpdatePosition();
  ExpectNear(pointer.transform().position(), NewbieDirHelper::kGonePosition);

  rival.isDead = false;
  // Alive and off screen, the rival would be pointed at, so the gone position below can come only
  // from its destruction.
  rival.transform().setPosition({40, 0, 10});
  engine::Destroy(rival.gameObject());
  Frames(1);
  helper.UpdatePosition();
  ExpectNear(pointer.transform().position(), NewbieDirHelper::kGonePosition);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/fighter/AnimationRescue.h"
#include "combat/fighter/BaseShootActor.h"
#include "combat/CombatFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"

namespace {

using namespace combat_testing;
using engine::Vector3;
namespace phys = content::combat_physics;

class FighterTest : public CombatFixture {};

// One steering step, measured directly: the step follows the stick's push (x and y squared, z
// not), the held ball's size and the fighter's scale.
TEST_F(FighterTest, SteeringStepFollowsStickBallAndScale) {
  ToGame();
  struct Case {
    Vector3 input;
    float ballSize;  // < 0: no ball
    float scale;
    Vector3 expectedFacing;  // the steering vector v
  };
  const Case cases[] = {
      {{1, 0, 0}, -1, 1, {1, 0, 0}},
      {{0, 0, 1}, -1, 1, {0, 0, 1}},
      {{0.5f, 0, 0.5f}, -1, 1, {0.25f, 0, 0.5f}},
      {{-0.5f, 0, -0.5f}, -1, 1, {-0.25f, 0, -0.5f}},
      {{0, 0, 1}, 0.6f, 1, {0, 0, 1}},
      {{0, 0, 1}, 0, 1, {0, 0, 1}},
      {{0, 0, 1}, -1, 2, {0, 0, 1}},
  };
  driver->fighters.clear();  // stepped by hand
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    HoldBigBallActor& f = MakeFighter(std::string("f").append(std::to_string(i)), {-10.0f + 3 * i, 0, 0});
    f.RotateSensitivity = 1;
    f.transform().setLocalScale(c.scale);
    Frames(1);
    if (c.ballSize >= 0) {
      f.MakeSnowBall(c.ballSize, 0);
      Frames(2);
      ASSERT_NE(f.heldBall, nullptr);
    }
    f.input->Direction(c.input);
    const Vector3 p0 = f.transform().position();
    const float before = c.ballSize >= 0 ? f.heldBall->Size : 0;
    f.UpdatePosition();
    const float k = c.ballSize >= 0 ? 1 + 0.2f / (c.ballSize + 0.2f) : 2.0f;
    const Vector3 expected = c.expectedFacing * (k * phys::kMoveSensitivity * (1 + 0.2f * (c.scale - 1)));
    ExpectNear(f.transform().position() - p0, expected, 1e-5f);
    ExpectNear(f.transform().forward(), c.expectedFacing.normalized(), 1e-4f);
    if (c.ballSize >= 0) {
      const float walked = expected.magnitude() * (1 + 0.5f * (c.scale - 1));
      EXPECT_NEAR(f.heldBall->Size, before + 0.2f * walked / (before + 0.1f), 1e-5f);
    }
    ++i;
  }
  // (1, 0, 0) is as fast as (0, 0, 1); half a push diagonally is a step of about 0.56.
  EXPECT_NEAR(Vector3(0.25f, 0, 0.5f).magnitude(), 0.559f, 1e-3f);
}

TEST_F(FighterTest, ReleasedStickOrRescueStopsTheFighter) {
  ToGame();
  driver->fighters.clear();
  HoldBigBallActor& f = MakeFighter("f", {0, 0, 0}, 90);
  Frames(1);
  f.input->Direction({0, 0, 0});
  f.UpdatePosition();
  ExpectNear(f.transform().position(), {0, 0, 0}, 1e-6f);
  ExpectNear(f.transform().forward(), {1, 0, 0}, 1e-5f);
  f.input->Direction({0, 0, 1});
  f.isRescued = true;
  f.UpdatePosition();
  ExpectNear(f.transform().position(), {0, 0, 0}, 1e-6f);
  // Longer than 1 is clamped by the input.
  f.isRescued = false;
  f.RotateSensitivity = 1;
  f.input->Direction({0, 0, 5});
  f.UpdatePosition();
  ExpectNear(f.transform().position(), {0, 0, 2 * phys::kMoveSensitivity}, 1e-5f);
}

// With the template's gentler turn rate the fighter comes round toward the stick over a few
// steps and then walks along it.
TEST_F(FighterTest, PartialTurnRateConvergesOnTheStick) {
  ToGame();
  HoldBigBallActor& f = MakeFighter("f", {0, 0, 0}, 0);
  f.input->Direction({-1, 0, 0});
  Steps(40);
  ExpectNear(f.transform().forward(), {-1, 0, 0}, 1e-3f);
  EXPECT_LT(f.transform().position().x, -2.0f);
  EXPECT_TRUE(f.isStanding);
}

TEST_F(FighterTest, HeldBallGrowsWithWalkedDistance) {
  ToGame();
  HoldBigBallActor& f = MakeFighter("f", {-8, 0, 0}, 90);
  f.MakeSnowBall(0, 0);
  Steps(2);
  ASSERT_NE(f.heldBall, nullptr);
  BigSnowBall& ball = *f.heldBall;
  EXPECT_FLOAT_EQ(ball.Size, 0);
  EXPECT_FLOAT_EQ(ball.SizeUpRatio, 0.2f);

  f.RotateSensitivity = 1;
  f.input->Direction({1, 0, 0});
  const float x0 = f.transform().position().x;
  float walkedAtSixTenths = -1;
  for (int i = 0; i < 200 && walkedAtSixTenths < 0; ++i) {
    Steps(1);
    if (ball.Size >= 0.6f) walkedAtSixTenths = f.transform().position().x - x0;
  }
  // About (S^2 + 0.2 S) / 0.4 = 1.2 units for size 0.6, summed over the template's steps.
  EXPECT_NEAR(walkedAtSixTenths, 1.2f, 0.15f);
  EXPECT_FLOAT_EQ(ball.transform().localScale().x, ball.Size);
  // The held ball sits on the anchor in front of the fighter and does not fall.
  ExpectNear(ball.transform().position(), f.snowBallHoldPos->position(), 1e-4f);
  EXPECT_TRUE(f.isStanding);
}

TEST_F(FighterTest, FirstBallOfExactlySixTenthsCanBeShotOnceCountdownEnds) {
  ToCountDown();
  HoldBigBallActor& f = MakeFighter("f", {0, 0, 0}, 0);
  Steps(1);
  f.SetSnowBall();
  Seconds(0.4);
  EXPECT_EQ(f.heldBall, nullptr);
  Seconds(0.2);
  ASSERT_NE(f.heldBall, nullptr);
  BigSnowBall& first = *f.heldBall;
  EXPECT_FLOAT_EQ(first.Size, 0.6f);

  // Refused during the countdown: the ball stays held.
  f.Shoot();
  EXPECT_EQ(f.heldBall.get(), &first);

  GSC::ShiftTo(GSC::Game);
  EXPECT_FALSE(f.CanShoot());
  const Vector3 forward = f.transform().forward();
  f.Shoot();
  EXPECT_EQ(f.heldBall, nullptr);
  EXPECT_EQ(first.HolderAnchor, nullptr);
  ExpectNear(first.AccelDirection, forward, 1e-5f);
  EXPECT_FLOAT_EQ(first.SizeUpRatio, 0.3f);
  EXPECT_TRUE(first.rigid->useGravity);
  EXPECT_EQ(first.owner.get(), &f);

  // It rolls 0.28 per step on its own, growing, and its model turns forward.
  const Vector3 p = first.transform().position();
  const engine::Quaternion model0 = first.modelTransform->rotation();
  Steps(1);
  EXPECT_NEAR(first.transform().position().z - p.z, 0.28f, 0.02f);
  EXPECT_GT(first.Size, 0.6f);
  const float turned = engine::Quaternion::Angle(model0, first.modelTransform->rotation());
  EXPECT_NEAR(turned, 0.28f * 140 / first.Size, 2.0f);
  EXPECT_GT((first.modelTransform->rotation() * Vector3::up()).z, 0);  // top toward the movement

  // A new empty ball 0.5 s later.
  Seconds(0.45);
  EXPECT_EQ(f.heldBall, nullptr);
  Seconds(0.1);
  ASSERT_NE(f.heldBall, nullptr);
  EXPECT_NE(f.heldBall.get(), &first);
  EXPECT_FLOAT_EQ(f.heldBall->Size, 0);
  // Too small to shoot; Shoot does nothing at all.
  EXPECT_TRUE(f.CanShoot());
  BigSnowBall* small = f.heldBall.get();
  f.Shoot();
  EXPECT_EQ(f.heldBall.get(), small);
}

TEST_F(FighterTest, LiftingTheFingerShootsOnlyDuringPlay) {
  ToCountDown();
  HoldBigBallActor& f = MakeFighter("player", {0, 0, 0}, 0);
  f.gameObject().AddComponent<BaseShootActor>();
  f.MakeSnowBall(0.6f, 0);
  Steps(2);
  ASSERT_NE(f.heldBall, nullptr);
  auto click = [&] {
    engine::Input::Queue(engine::InputEvent::MouseDown({100, 100}));
    engine::Input::Queue(engine::InputEvent::MouseUp({100, 100}));
    Frames(3);
  };
  click();
  EXPECT_NE(f.heldBall, nullptr);
  GSC::ShiftTo(GSC::Game);
  BigSnowBall* ball = f.heldBall.get();
  click();
  EXPECT_NE(f.heldBall.get(), ball);
  EXPECT_EQ(ball->HolderAnchor, nullptr);
}

TEST_F(FighterTest, NoBallIsMadeInTheMenusOrWhileOffTheGround) {
  ToTitle();
  HoldBigBallActor& f = MakeFighter("f", {0, 0, 0});
  Steps(1);
  f.MakeSnowBall(0.6f, 0);
  Steps(3);
  EXPECT_EQ(f.heldBall, nullptr);
  FromTitleToGame();
  f.isStanding = false;
  driver->fighters.clear();  // nothing probes the ground for it
  f.MakeSnowBall(0.6f, 0);
  Seconds(1);
  EXPECT_EQ(f.heldBall, nullptr);
  f.isStanding = true;
  Frames(1);
  EXPECT_NE(f.heldBall, nullptr);
  // A second making routine finds the ball held and ends without effect.
  BigSnowBall* held = f.heldBall.get();
  f.MakeSnowBall(1.0f, 0);
  Frames(1);
  EXPECT_EQ(f.heldBall.get(), held);
  EXPECT_FLOAT_EQ(held->Size, 0.6f);
}

}  // namespace

namespace {

using namespace combat_testing;

class FighterBackTest : public CombatFixture {};

// The way back puts the held ball in the pool and cancels the ball still being made, so the next
// countdown does not hand the fighter a leftover ball before its first one.
TEST_F(FighterBackTest, BackReturnsTheHeldBallAndCancelsTheBallBeingMade) {
  ToGame();
  HoldBigBallActor& f = MakeFighter("f", {0, 0, 0});
  f.MakeSnowBall(0.6f, 0);
  Steps(2);
  ASSERT_NE(f.heldBall, nullptr);
  BigSnowBall& held = *f.heldBall;
  f.MakeSnowBall(0.9f, 0.4f);
  ResultBackToTitle();
  EXPECT_EQ(f.heldBall, nullptr);
  EXPECT_TRUE(pools->snowballPool()->IsIdle(held));

  GSC::ShiftTo(GSC::Matching);
  GSC::ShiftTo(GSC::CountDown);
  Seconds(1);
  EXPECT_EQ(f.heldBall, nullptr);
}

}  // namespace

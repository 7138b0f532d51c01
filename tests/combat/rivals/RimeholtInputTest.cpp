#include "combat/rivals/RimeholtInput.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/fighter/BigSnowBall.h"
#include "engine/physics/Rigidbody.h"
#include "match/MatchFixture.h"

namespace {

using namespace match_testing;

class RimeholtInputTest : public MatchFixture {
 protected:
  // One rival in play, standing at `at` and facing +z, holding a ball.
  HoldBigBallActor& RivalAt(Vector3 at) {
    Build(1, {{0, 0, 0}});
    ToGame();
    Seconds(0.6);  // its first ball is made 0.5 s after the countdown
    HoldBigBallActor& rival = *Rivals().at(0);
    rival.transform().setPosition(at);
    rival.transform().setRotation(engine::Quaternion::identity());
    player->transform().setPosition({-15, 0, -15});
    Frames(1);
    return rival;
  }
  static RimeholtInput& InputOf(HoldBigBallActor& f) { return *f.GetComponent<RimeholtInput>(); }
};

TEST_F(RimeholtInputTest, NoGroundAheadTurnsAQuarterTowardTheSideThatHasGround) {
  HoldBigBallActor& rival = RivalAt({0, 0, 16});  // the field ends at z = 20
  RimeholtInput& input = InputOf(rival);
  input.ChangeAI(AiType::RandomWalk);
  input.Direction({0, 0, 0.5f});
  Frames(1);
  Vector3 d = input.Direction();
  EXPECT_NEAR(std::fabs(d.x), 0.5f, 1e-5f);
  EXPECT_NEAR(d.z, 0.0f, 1e-5f);
  EXPECT_EQ(input.ai()->Timer(), 0.0f) << "a turn away from the edge restarts the decision timer";
}

TEST_F(RimeholtInputTest, WithNoGroundUnderAnyProbeTheDirectionKeepsTurningAQuarter) {
  HoldBigBallActor& rival = RivalAt({0, 0, 0});
  RimeholtInput& input = InputOf(rival);
  input.ChangeAI(AiType::RandomWalk);
  rival.transform().setPosition({200, 40, 200});  // high above nothing
  rival.GetComponent<engine::Rigidbody>()->useGravity = false;
  input.Direction({0, 0, 1});
  const Vector3 expected[] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}};
  for (Vector3 e : expected) {
    Frames(1);
    EXPECT_NEAR(input.Direction().x, e.x, 1e-4f);
    EXPECT_NEAR(input.Direction().z, e.z, 1e-4f);
  }
}

TEST_F(RimeholtInputTest, AHunterWithABigBallChargesAndFiresWhenFacingThePlayer) {
  HoldBigBallActor& rival = RivalAt({0, 0, 0});
  ASSERT_TRUE(rival.heldBall);
  rival.heldBall->Size = 3;
  player->transform().setPosition({0, 0, 6});
  RimeholtInput& input = InputOf(rival);
  input.ChangeAI(AiType::AttackPlayer);
  rival.transform().setRotation(engine::Quaternion::identity());  // facing +z, toward the player
  input.ai()->UpdateAiStatus();
  EXPECT_NEAR(input.Direction().z, 1.0f, 1e-3f) << "it charges straight at the player";
  input.ai()->ThoughtShooting();
  EXPECT_FALSE(rival.heldBall) << "a ball of 3 passes every draw; the player is dead ahead";
  EXPECT_GE(input.ai()->UpdateIntervalTime, 1.0f);
}

TEST_F(RimeholtInputTest, ABallOfPointNineIsNeverFired) {
  HoldBigBallActor& rival = RivalAt({0, 0, 0});
  ASSERT_TRUE(rival.heldBall);
  rival.heldBall->Size = 0.9f;
  player->transform().setPosition({0, 0, 6});
  RimeholtInput& input = InputOf(rival);
  for (AiType type : {AiType::AttackPlayer, AiType::RandomWalk}) {
    input.ChangeAI(type);
    for (int i = 0; i < 50; ++i) input.ai()->ThoughtShooting();
    EXPECT_TRUE(rival.heldBall);
  }
}

TEST_F(RimeholtInputTest, AnUnknownBehaviourKeepsTheCurrentOneAndStartsItAfresh) {
  HoldBigBallActor& rival = RivalAt({0, 0, 0});
  RimeholtInput& input = InputOf(rival);
  input.ChangeAI(AiType::Stay);
  NPCRandomWalkMan* before = input.ai();
  input.ChangeAI(static_cast<AiType>(7));
  EXPECT_EQ(input.ai(), before);
  EXPECT_GE(input.ai()->UpdateIntervalTime, 1.0f);
  EXPECT_LE(input.ai()->UpdateIntervalTime, 2.5f);
  input.Direction({0.3f, 0, 0.3f});
  Frames(1);
  EXPECT_EQ(input.Direction(), Vector3{}) << "a standing rival holds still";
}

}  // namespace

namespace {

using namespace match_testing;

// A hunter knocked above its target backs away level: a vertical part in its steering would
// lift it by its own moves, step after step, into the sky.
TEST_F(RimeholtInputTest, AHunterBacksAwayLevelEvenWhenAboveItsTarget) {
  HoldBigBallActor& rival = RivalAt({0, 0, 0});
  ASSERT_TRUE(rival.heldBall);
  rival.heldBall->Size = 0.3f;  // below every charge draw: it backs away
  rival.transform().setPosition({0, 2, 0});
  player->transform().setPosition({1, 0, 0});
  RimeholtInput& input = InputOf(rival);
  input.ChangeAI(AiType::AttackPlayer);
  input.ai()->UpdateAiStatus();
  EXPECT_EQ(input.Direction().y, 0.0f);
  EXPECT_LT(input.Direction().x, -0.3f) << "away from the player";
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/CombatFixture.h"

namespace {

using namespace combat_testing;
using engine::Vector3;

class SnowBallTest : public CombatFixture {
 protected:
  // A fighter holding a ball of `size` (standing still) and a victim of `victimScale` that
  // walks into it from the front, so the ball meets the victim at exactly that size.
  struct Encounter {
    HoldBigBallActor* shooter;
    HoldBigBallActor* victim;
    BigSnowBall* ball;
  };
  Encounter WalkIntoHeldBall(float size, float victimScale) {
    HoldBigBallActor& shooter = MakeFighter("shooter", {0, 0, -3}, 0);
    shooter.MakeSnowBall(size, 0);
    // In front of the ball, whatever its size, facing it.
    const float ballFront = -3 + content::combat_physics::kHoldAnchorForward + size + 0.1f;
    HoldBigBallActor& victim =
        MakeFighter("victim", {0, 0, ballFront + content::combat_physics::kFighterRadius * victimScale + 0.1f}, 180);
    victim.transform().setLocalScale(victimScale);
    victim.RotateSensitivity = 1;
    Steps(2);
    EXPECT_NE(shooter.heldBall, nullptr);
    EXPECT_FLOAT_EQ(shooter.heldBall->Size, size);
    return {&shooter, &victim, shooter.heldBall.get()};
  }
};

TEST_F(SnowBallTest, SizeOneBallKnocksAFighterBackAlongItsLine) {
  ToGame();
  Encounter e = WalkIntoHeldBall(1.0f, 1.0f);
  std::vector<Vector3> jumps;
  int hitsByShooter = 0;
  e.victim->OnJumping.Subscribe(*e.victim, [&](Vector3 f) {
    jumps.push_back(f);
    e.victim->input->Direction({0, 0, 0});
  });
  e.shooter->OnHitSnowballToPlayer.Subscribe(*e.shooter, [&] { ++hitsByShooter; });
  const Vector3 start = e.victim->transform().position();
  e.victim->input->Direction({0, 0, -1});
  for (int i = 0; i < 30 && jumps.empty(); ++i) Steps(1);

  ASSERT_EQ(jumps.size(), 1u);
  ExpectNear(jumps[0], {0, 1050, 1500}, 1.5f);
  EXPECT_EQ(hitsByShooter, 1);
  EXPECT_EQ(e.victim->lastBlowPlayer.get(), e.shooter);
  EXPECT_TRUE(InPool(*e.ball));
  EXPECT_EQ(e.shooter->heldBall, nullptr);

  // One step of that acceleration: about (0, 21, 30) units/s, less drag and gravity.
  Steps(1);
  const Vector3 v = e.victim->rigid->velocity();
  EXPECT_NEAR(v.z, 30 / 1.06f, 2.0f);
  EXPECT_NEAR(v.y, 21 / 1.06f, 2.0f);
  Steps(2);
  EXPECT_FALSE(e.victim->isStanding);

  // The blow effect follows the victim through the air, then goes back to its pool.
  auto& blows = *pools->blowEffectPool();
  ParticleSysPool* blow = nullptr;
  blows.ForEachCreated([&](ParticleSysPool& p) {
    if (p.gameObject().activeSelf()) blow = &p;
  });
  ASSERT_NE(blow, nullptr);
  int landings = 0;
  e.victim->OnLanding.Subscribe(*e.victim, [&] { ++landings; });
  Seconds(1.0);
  ExpectNear(blow->transform().position(), e.victim->transform().position(), 0.6f);
  Seconds(0.7);
  EXPECT_TRUE(blows.IsIdle(*blow));

  // A hop of a few units down the line, and the victim lands on the field again.
  Seconds(1.5);
  EXPECT_EQ(landings, 1);
  const Vector3 moved = e.victim->transform().position() - start;
  EXPECT_GT(moved.z, 5);
  EXPECT_LT(moved.z, kFieldHalf);
  EXPECT_LT(std::fabs(moved.x), 0.2f);
  EXPECT_TRUE(e.victim->isStanding);
  // Its landing gave it a ball of its own; the shooter got one 0.5 s after losing its own.
  EXPECT_NE(e.victim->heldBall, nullptr);
  EXPECT_NE(e.shooter->heldBall, nullptr);
}

TEST_F(SnowBallTest, BallsBelowFourTenthsOfTheVictimsScaleBreakWithoutKnockBack) {
  struct Case {
    float ballSize, victimScale;
    bool knocks;
  };
  const Case cases[] = {{0.7f, 2, false}, {0.8f, 2, true}, {0.39f, 1, false}, {0.4f, 1, true}};
  ToGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ballSize) + " vs scale " + std::to_string(c.victimScale));
    Encounter e = WalkIntoHeldBall(c.ballSize, c.victimScale);
    HoldBigBallActor& earlier = MakeFighter("earlier", {10, 0, 10});
    e.victim->lastBlowPlayer = &earlier;
    int jumps = 0, hits = 0;
    e.victim->OnJumping.Subscribe(*e.victim, [&](Vector3) { ++jumps; });
    e.shooter->OnHitSnowballToPlayer.Subscribe(*e.shooter, [&] { ++hits; });
    e.victim->input->Direction({0, 0, -1});
    for (int i = 0; i < 30 && !InPool(*e.ball); ++i) Steps(1);
    e.victim->input->Direction({0, 0, 0});
    Steps(1);

    EXPECT_TRUE(InPool(*e.ball));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(jumps, c.knocks ? 1 : 0);
    EXPECT_EQ(e.victim->lastBlowPlayer.get(), c.knocks ? e.shooter : &earlier);
    if (c.knocks) EXPECT_GT(e.victim->rigid->velocity().magnitude(), 10);
    else EXPECT_LT(e.victim->rigid->velocity().magnitude(), 3.0f);  // only the bodies' touch

    // Clear the stage for the next case.
    Seconds(3);
    for (auto* f : {e.shooter, e.victim, &earlier}) engine::Destroy(f->gameObject());
    Frames(1);
  }
}

// Nobody is left to credit: the ball breaks on the fighter without knocking it back.
TEST_F(SnowBallTest, BallWhoseOwnerIsGoneBreaksOnTheNextFighterWithoutKnockBack) {
  ToGame();
  Encounter e = WalkIntoHeldBall(1.0f, 1.0f);
  HoldBigBallActor& earlier = MakeFighter("earlier", {10, 0, 10});
  e.victim->lastBlowPlayer = &earlier;
  int jumps = 0;
  e.victim->OnJumping.Subscribe(*e.victim, [&](Vector3) { ++jumps; });
  engine::Destroy(e.shooter->gameObject());
  Steps(1);
  ASSERT_EQ(e.ball->owner, nullptr);
  ASSERT_FALSE(InPool(*e.ball));
  e.victim->input->Direction({0, 0, -1});
  for (int i = 0; i < 30 && !InPool(*e.ball); ++i) Steps(1);
  e.victim->input->Direction({0, 0, 0});
  Steps(1);
  EXPECT_TRUE(InPool(*e.ball));
  EXPECT_EQ(jumps, 0);
  EXPECT_EQ(e.victim->lastBlowPlayer.get(), &earlier);
  EXPECT_LT(e.victim->rigid->velocity().magnitude(), 3.0f);
}

TEST_F(SnowBallTest, BallDoesNotBreakOnItsOwnOwner) {
  ToGame();
  HoldBigBallActor& f = MakeFighter("f", {0, 0, 0}, 0);
  f.MakeSnowBall(1.0f, 0);
  Steps(2);
  ASSERT_NE(f.heldBall, nullptr);
  BigSnowBall& ball = *f.heldBall;
  int hits = 0, jumps = 0;
  f.OnHitSnowballToPlayer.Subscribe(f, [&] { ++hits; });
  f.OnJumping.Subscribe(f, [&](Vector3) { ++jumps; });
  // Shot, then run after it and into it: the ball meets its owner and stays whole.
  f.Shoot();
  ball.AccelDirection = {0, 0, 0};
  f.RotateSensitivity = 1;
  f.input->Direction({0, 0, 1});
  Steps(30);
  EXPECT_FALSE(InPool(ball));
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(jumps, 0);
}

TEST_F(SnowBallTest, BallAgainstBallBreaksOrBouncesBySizeAndSwitch) {
  struct Case {
    float still, mover;
    bool bounce;
    bool stillBreaks, moverBreaks, bounced;
  };
  const Case cases[] = {
      {1.0f, 1.1f, false, true, true, false},
      {1.0f, 1.3f, false, true, false, false},
      {1.0f, 1.4f, true, false, false, true},
      {1.0f, 1.6f, true, true, false, false},
  };
  ToGame();
  float z = -10;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.still) + " vs " + std::to_string(c.mover) + (c.bounce ? " bounce" : ""));
    InitConfigManager::Instance()->enableSnowballBounce = c.bounce;
    int crashEffectsBefore = 0;
    pools->crashEffectPool()->ForEachCreated([&](ParticleSysPool& p) { crashEffectsBefore += p.gameObject().activeSelf(); });
    // Centres level in z, a hand's breadth apart in x; the mover rolls toward the other.
    BigSnowBall& still = FreeBall({0, 0, z}, c.still);
    BigSnowBall& mover = FreeBall({-(c.still + c.mover) / 2 - 0.1f, 0, z + (c.still - c.mover) / 2}, c.mover);
    mover.AccelDirection = {1, 0, 0};
    mover.SizeUpRatio = 0.3f;
    for (int i = 0; i < 10 && !InPool(still) && !InPool(mover) && still.AccelDirection == Vector3{}; ++i) Steps(1);

    EXPECT_EQ(InPool(still), c.stillBreaks);
    EXPECT_EQ(InPool(mover), c.moverBreaks);
    if (c.bounced) {
      // A bounce sets the still ball rolling away (up and off the contact) and turns the mover
      // back off it.
      EXPECT_GT(still.AccelDirection.x, 0.1f);
      EXPECT_GT(still.AccelDirection.y, 0.5f);
      EXPECT_LT(mover.AccelDirection.x, -0.5f);
      EXPECT_TRUE(still.rigid->useGravity);
      int crashEffects = 0;
      pools->crashEffectPool()->ForEachCreated([&](ParticleSysPool& p) { crashEffects += p.gameObject().activeSelf(); });
      EXPECT_EQ(crashEffects - crashEffectsBefore, 2);
    } else if (!c.moverBreaks) {
      ExpectNear(mover.AccelDirection, {1, 0, 0}, 1e-6f);
    }
    for (BigSnowBall* b : {&still, &mover}) pools->snowballPool()->Return(*b);
    z += 6;
  }
}

TEST_F(SnowBallTest, HeldBallStruckByALargerBallBreaksAndIsReplacedHalfASecondLater) {
  ToGame();
  HoldBigBallActor& holder = MakeFighter("holder", {0, 0, 0}, 90);
  holder.MakeSnowBall(0.6f, 0);
  Steps(2);
  ASSERT_NE(holder.heldBall, nullptr);
  BigSnowBall& held = *holder.heldBall;
  // A launched ball of 1.5 crossing in front of the holder, clear of the holder's body.
  const Vector3 heldCentre = held.modelTransform->position();
  BigSnowBall& big = FreeBall({heldCentre.x + 0.5f, 0, -3.5f}, 1.5f);
  big.AccelDirection = {0, 0, 1};
  big.SizeUpRatio = 0.3f;
  for (int i = 0; i < 40 && !InPool(held); ++i) Steps(1);
  ASSERT_TRUE(InPool(held));
  EXPECT_FALSE(InPool(big));
  EXPECT_EQ(holder.heldBall, nullptr);
  Seconds(0.45);
  EXPECT_EQ(holder.heldBall, nullptr);
  Seconds(0.1);
  ASSERT_NE(holder.heldBall, nullptr);
  EXPECT_FLOAT_EQ(holder.heldBall->Size, 0);
}

TEST_F(SnowBallTest, LaunchedBallFallingIntoTheDeadAreaBreaks) {
  ToGame();
  HoldBigBallActor& f = MakeFighter("f", {0, 0, 12}, 0);
  f.MakeSnowBall(0.6f, 0);
  Steps(2);
  BigSnowBall& ball = *f.heldBall;
  f.Shoot();
  Seconds(4);
  EXPECT_TRUE(InPool(ball));
  EXPECT_EQ(ball.owner, nullptr);
}

TEST_F(SnowBallTest, ABallOfNoSizeTurnedInPlaceKeepsAFiniteModel) {
  ToGame();
  HoldBigBallActor& f = MakeFighter("f", {0, 0, 0}, 0);
  f.MakeSnowBall(0, 0);
  Steps(2);
  ASSERT_NE(f.heldBall, nullptr);
  f.transform().setEulerAngles({0, 90, 0});  // the anchor swings round; the fighter does not walk
  Steps(1);
  const engine::Quaternion q = f.heldBall->modelTransform->rotation();
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  EXPECT_FLOAT_EQ(f.heldBall->Size, 0);
}

}  // namespace

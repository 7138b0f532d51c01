/*
 * Drops fighters into the dead area beyond the field and checks what a fall costs: a rescue by the
 * claw while an extra life is left, otherwise death and a kill for the last hitter. The tests set
 * LifeCount, killCount or lastBlowPlayer by hand, run physics steps until isRescued or isDead
 * turns true, then read flags, event order and the log. Kill growth and the countdown reset are
 * also tested directly, by raising the event or shifting the state. A second fixture adds a
 * trigger collider to fighters for contact and fall counting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/fighter/AnimationRescue.h"
#include "combat/CombatFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"

namespace {

using namespace combat_testing;
using engine::Vector3;

class RescueAndKillTest : public CombatFixture {
 protected:
  // Just beyond the field's edge, so the fighter drops into the dead area.
  static constexpr Vector3 kOverTheEdge{kFieldHalf + 3, 1, 0};

  // Turns an Euler angle reported in 0 to 360 into a signed one, so the mirrored arms compare as
  // 40 and -40: 320 becomes 320 - 360 = -40.
  static float ArmAngle(const engine::Transform& arm) {
    float z = arm.localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

TEST_F(RescueAndKillTest, OneExtraLifeIsARescueByTheClawAndTheSecondFallIsDeath) {
  ToGame();
  HoldBigBallActor& f = MakeFighter("player", kOverTheEdge);
  f.LifeCount = 1;
  AnimationRescue& claw = content::BuildRescueClaw(f);
  Steps(2);
  EXPECT_FALSE(claw.gameObject().activeSelf());  // hidden from its first frame

  std::vector<std::string> events;
  // The text records isDead as it stands when the event fires, so the final "dead:1" proves the
  // flag is set before this listener runs.
  f.OnDead.Subscribe(f, [&] { events.push_back("dead:" + std::to_string(f.isDead)); });
  f.OnLanding.Subscribe(f, [&] { events.push_back("landing"); });
  engine::LogCapture log;
  for (int i = 0; i < 400 && !f.isRescued; ++i) Steps(1);
  ASSERT_TRUE(f.isRescued);
  EXPECT_EQ(log.Count("Dead"), 1);
  EXPECT_EQ(f.LifeCount, 0);
  EXPECT_FALSE(f.isDead);
  EXPECT_TRUE(f.rigid->isKinematic);
  EXPECT_TRUE(claw.gameObject().activeSelf());
  EXPECT_TRUE(claw.playerConstraint->constraintActive);
  EXPECT_NEAR(ArmAngle(*claw.arm1), 40, 1e-3f);
  EXPECT_NEAR(ArmAngle(*claw.arm2), -40, 1e-3f);

  // The claw drops onto the fighter and closes; steering is ignored meanwhile.
  f.input->Direction({1, 0, 0});
  Seconds(0.15);
  EXPECT_NEAR(claw.transform().localPosition().y, AnimationRescue::kHoldHeight, 1e-4f);
  EXPECT_NEAR(ArmAngle(*claw.arm1), 20, 1e-3f);
  EXPECT_NEAR(ArmAngle(*claw.arm2), -20, 1e-3f);
  ExpectNear(claw.transform().parent()->position(), f.transform().position(), 1e-3f);

  // Carried to (0, 4, 0) over 2 s after 0.3 s, then let go (and it drops from there).
  f.input->Direction({0, 0, 0});
  // With the 0.15 s already run, 2.35 s have passed since the rescue was seen, just past the 0.3 +
  // 2 s of the carry.
  Seconds(2.2);
  // Let go a few hundredths of a second ago: it has begun to drop under its weight.
  ExpectNear(f.transform().position(), {0, 4, 0}, 0.15f);
  EXPECT_FALSE(f.isRescued);
  EXPECT_FALSE(f.rigid->isKinematic);
  EXPECT_FALSE(claw.playerConstraint->constraintActive);
  EXPECT_NEAR(ArmAngle(*claw.arm1), 40, 1e-3f);
  EXPECT_TRUE(claw.gameObject().activeSelf());
  Seconds(1.1);
  EXPECT_FALSE(claw.gameObject().activeSelf());
  EXPECT_NEAR(claw.transform().localPosition().y, AnimationRescue::kLeaveHeight, 1e-4f);

  // It dropped onto the field and landed.
  Seconds(1);
  EXPECT_TRUE(f.isStanding);
  EXPECT_NEAR(f.transform().position().y, 0, 0.1f);
  EXPECT_FALSE(f.isDead);
  // The rescue raised no OnDead, although "Dead" was already logged once for the same fall.
  ASSERT_EQ(events, std::vector<std::string>{"landing"});

  // The second fall has no life to spend.
  f.transform().setPosition(kOverTheEdge);
  for (int i = 0; i < 400 && !f.isDead; ++i) Steps(1);
  EXPECT_TRUE(f.isDead);
  EXPECT_FALSE(f.isRescued);
  EXPECT_EQ(log.Count("Dead"), 2);
  EXPECT_EQ(events, (std::vector<std::string>{"landing", "dead:1"}));
  EXPECT_FALSE(claw.gameObject().activeSelf());
}

TEST_F(RescueAndKillTest, DeathCreditsTheLastHitterWhoGrowsByHalfTheVictimsKillsPlusOne) {
  struct Case {
    int victimKills;
    float growth;
  };
  ToGame();
  // Growth is 0.5 x (victim's kills + 1): no kills give 0.5 and two give 1.5, so the killer ends
  // at scale 1.5 or 2.5.
  for (const Case c : {Case{0, 0.5f}, Case{2, 1.5f}}) {
    SCOPED_TRACE(c.victimKills);
    HoldBigBallActor& killer = MakeFighter("killer", {0, 0, 0});
    HoldBigBallActor& victim = MakeFighter("victim", kOverTheEdge);
    Steps(1);
    victim.lastBlowPlayer = &killer;
    victim.killCount = c.victimKills;
    std::vector<std::string> order;
    // Reading the victim's flag here pins the order: the killer gets the victim's killCount while
    // the victim still counts as alive, and OnDead follows.
    killer.OnKillPlayer.Subscribe(killer, [&](std::int32_t n) {
      order.push_back("kill:" + std::to_string(n) + ",victimDead:" + std::to_string(victim.isDead));
    });
    victim.OnDead.Subscribe(victim, [&] { order.push_back("dead"); });
    for (int i = 0; i < 400 && !victim.isDead; ++i) Steps(1);
    ASSERT_TRUE(victim.isDead);
    EXPECT_EQ(order, (std::vector<std::string>{"kill:" + std::to_string(c.victimKills) + ",victimDead:0", "dead"}));
    EXPECT_EQ(killer.killCount, 1);
    Seconds(0.35);
    EXPECT_NEAR(killer.transform().localScale().x, 1 + c.growth, 1e-5f);
    EXPECT_NEAR(killer.transform().localScale().y, 1 + c.growth, 1e-5f);
    // A grown fighter is slower to shift: balls below 0.4 of its new scale leave it be.
    const float before = killer.rigid->velocity().magnitude();
    // Just under the limit: 0.4 x 1.5 - 0.01 = 0.59 in the first case, 0.4 x 2.5 - 0.01 = 0.99 in
    // the second. An ignored ball must not set lastBlowPlayer either, so its thrower earns no
    // credit.
    killer.OnHitBySnowBall({0, 1000, 1000}, 0.4f * (1 + c.growth) - 0.01f, &victim);
    EXPECT_EQ(killer.lastBlowPlayer, nullptr);
    Steps(1);
    EXPECT_NEAR(killer.rigid->velocity().magnitude(), before, 1.0f);

    // The listeners capture this pass's order by reference, so both fighters go before it leaves
    // scope, and the next pair can start from the same places.
    engine::Destroy(killer.gameObject());
    engine::Destroy(victim.gameObject());
    Frames(1);
  }
}

TEST_F(RescueAndKillTest, DeathWithoutAHitterOrWithADestroyedOneCreditsNobody) {
  ToGame();
  HoldBigBallActor& bystander = MakeFighter("bystander", {0, 0, 0});
  HoldBigBallActor& gone = MakeFighter("gone", {3, 0, 0});
  HoldBigBallActor& plain = MakeFighter("plain", kOverTheEdge);
  HoldBigBallActor& orphan = MakeFighter("orphan", {kFieldHalf + 3, 1, 5});
  Steps(1);
  orphan.lastBlowPlayer = &gone;
  int kills = 0;
  for (HoldBigBallActor* f : {&bystander, &gone}) f->OnKillPlayer.Subscribe(*f, [&](std::int32_t) { ++kills; });
  // Destroyed while orphan still names it as last hitter, so the death has to cope with a hitter
  // that no longer exists.
  engine::Destroy(gone.gameObject());
  for (int i = 0; i < 400 && !(plain.isDead && orphan.isDead); ++i) Steps(1);
  EXPECT_TRUE(plain.isDead);
  EXPECT_TRUE(orphan.isDead);
  EXPECT_EQ(kills, 0);
  EXPECT_EQ(bystander.killCount, 0);
}

TEST_F(RescueAndKillTest, TwoQuickKillsAddUpInFull) {
  ToGame();
  HoldBigBallActor& killer = MakeFighter("killer", {0, 0, 0});
  Steps(1);
  // Raises the kill events without any victim. The second comes 0.1 s after the first, sooner than
  // the 0.35 s the credit test waits for growth, so neither growth may overwrite the other: 1 +
  // 0.5 + 1.0 = 2.5.
  killer.OnKillPlayer.Invoke(0);
  Seconds(0.1);
  killer.OnKillPlayer.Invoke(1);
  Seconds(0.4);
  EXPECT_NEAR(killer.transform().localScale().x, 1 + 0.5f + 1.0f, 1e-5f);
  EXPECT_EQ(killer.killCount, 2);
}

TEST_F(RescueAndKillTest, CountdownResetsTheMatchStateButNotLives) {
  ToGame();
  HoldBigBallActor& f = MakeFighter("f", {0, 0, 0});
  Steps(1);
  // Leftovers of a finished match, each different from what the countdown must restore; LifeCount
  // alone has to come through unchanged.
  f.isDead = true;
  f.isStanding = false;
  f.killCount = 3;
  f.LifeCount = 2;
  ResultBackToTitle();
  GSC::ShiftTo(GSC::Matching);
  GSC::ShiftTo(GSC::CountDown);
  EXPECT_FALSE(f.isDead);
  EXPECT_TRUE(f.isStanding);
  EXPECT_EQ(f.killCount, 0);
  EXPECT_EQ(f.LifeCount, 2);
  f.transform().setLocalScale(2.5f);
  f.initAttitude();
  ExpectNear(f.transform().position(), {0, 0, 0}, 1e-6f);
  ExpectNear(f.transform().forward(), Vector3(1, 0, -1).normalized(), 1e-5f);
  EXPECT_FLOAT_EQ(f.transform().localScale().x, 1);
}

}  // namespace

namespace {

using namespace combat_testing;

class FighterContactTest : public CombatFixture {
 protected:
  // A "personal space" trigger on the fighter's own object, as a template may give it.
  static void AddPersonalSpace(HoldBigBallActor& f) {
    auto& trigger = f.gameObject().AddComponent<engine::SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.6f;
    trigger.center = {0, 0.6f, 0};
  }
};

TEST_F(FighterContactTest, FightersThatTouchAreAcceleratedApart) {
  ToGame();
  HoldBigBallActor& still = MakeFighter("still", {0, 0, 0});
  HoldBigBallActor& walker = MakeFighter("walker", {-1.5f, 0, 0}, 90);
  AddPersonalSpace(still);
  Steps(2);
  walker.RotateSensitivity = 1;
  walker.input->Direction({1, 0, 0});
  // Ends at the first sign of the push and then lets go of the stick, so steering does not blur
  // the speeds checked below. Only one of the two carries the extra trigger, yet both must be
  // pushed.
  for (int i = 0; i < 20 && walker.rigid->velocity().x > -0.5f; ++i) Steps(1);
  walker.input->Direction({0, 0, 0});
  // Each is pushed along the line from the other to itself: 100 x the gap for one step.
  EXPECT_LT(walker.rigid->velocity().x, -0.5f);
  EXPECT_GT(still.rigid->velocity().x, 0.5f);
  EXPECT_NEAR(walker.rigid->velocity().z, 0, 0.05f);
}

TEST_F(FighterContactTest, AFighterWithSeveralCollidersSpendsOneLifePerFall) {
  ToGame();
  HoldBigBallActor& f = MakeFighter("f", {kFieldHalf + 3, 1, 0});
  AddPersonalSpace(f);
  f.LifeCount = 2;
  engine::LogCapture log;
  for (int i = 0; i < 400 && !f.isRescued; ++i) Steps(1);
  ASSERT_TRUE(f.isRescued);
  // Extra steps leave room for a late count from the second collider, which would show as
  // LifeCount 0 or two "Dead" lines.
  Steps(5);
  EXPECT_EQ(f.LifeCount, 1);
  EXPECT_EQ(log.Count("Dead"), 1);
  EXPECT_FALSE(f.isDead);
}

}  // namespace

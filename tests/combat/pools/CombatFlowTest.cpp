#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "match/HoltPlayManager.h"

namespace {

using namespace combat_testing;
using engine::Vector3;

class CombatFlowTest : public CombatFixture {};

TEST_F(CombatFlowTest, PoolsPreloadOneObjectPerFrameUpToTheirCountsForSevenRivals) {
  EXPECT_EQ(pools->snowballPool()->IdleCount(), 1);
  Frames(9);
  EXPECT_EQ(pools->snowballPool()->IdleCount(), 10);
  EXPECT_EQ(pools->wheelTrailPool()->IdleCount(), 10);
  Frames(60);
  EXPECT_EQ(pools->snowballPool()->IdleCount(), 24);
  EXPECT_EQ(pools->crashEffectPool()->IdleCount(), 40);
  EXPECT_EQ(pools->blowEffectPool()->IdleCount(), 24);
  EXPECT_EQ(pools->wheelTrailPool()->IdleCount(), 48);
  EXPECT_EQ(pools->wheelTrailPool()->CreatedCount(), 48);
  // Under the manager's own object.
  pools->snowballPool()->ForEachCreated(
      [&](BigSnowBall& b) { EXPECT_EQ(b.transform().parent(), &pools->transform()); });
}

// A match with shots, hits and crashes, then the way back to the title: every ball and effect
// is idle again, and the next match hands out fresh balls.
TEST_F(CombatFlowTest, EveryBallAndEffectIsBackInItsPoolAtTheTitle) {
  ToCountDown();
  HoldBigBallActor& a = MakeFighter("a", {0, 0, -4}, 0);
  HoldBigBallActor& b = MakeFighter("b", {0, 0, 4}, 180);
  HoldBigBallActor& c = MakeFighter("c", {8, 0, 0}, 0);
  Steps(1);
  for (HoldBigBallActor* f : {&a, &b, &c}) f->SetSnowBall();
  Seconds(0.6);
  GSC::ShiftTo(GSC::Game);
  // a and b shoot at each other; c walks off the field with its ball.
  a.Shoot();
  b.Shoot();
  c.input->Direction({1, 0, 0});
  Seconds(3);
  int active = 0;
  pools->snowballPool()->ForEachCreated([&](BigSnowBall& ball) { active += ball.gameObject().activeSelf(); });
  EXPECT_GT(active, 0);
  int effects = 0;
  pools->crashEffectPool()->ForEachCreated([&](ParticleSysPool& p) { effects += !p.isFirstStart; });
  EXPECT_GT(effects, 0);

  // A long-lived effect still playing when the title comes.
  ParticleSysPool* lingering = pools->blowEffectPool()->Get();
  lingering->Play(100, pools->blowEffectPool(), &a.transform());

  ResultBackToTitle();
  for (auto* pool : {pools->crashEffectPool().get(), pools->blowEffectPool().get()}) {
    pool->ForEachCreated([&](ParticleSysPool& p) { EXPECT_TRUE(pool->IsIdle(p)); });
  }
  pools->snowballPool()->ForEachCreated([&](BigSnowBall& ball) { EXPECT_TRUE(pools->snowballPool()->IsIdle(ball)); });
  for (HoldBigBallActor* f : {&a, &b}) EXPECT_EQ(f->heldBall, nullptr) << f->PlayerName;

  // The next match: the balls given out are live ones, none shared.
  GSC::ShiftTo(GSC::Matching);
  GSC::ShiftTo(GSC::CountDown);
  for (HoldBigBallActor* f : {&a, &b}) {
    f->initAttitude();
    f->transform().setPosition(f == &a ? Vector3{-3, 0, 0} : Vector3{3, 0, 0});
    f->SetSnowBall();
  }
  Seconds(0.6);
  ASSERT_NE(a.heldBall, nullptr);
  ASSERT_NE(b.heldBall, nullptr);
  EXPECT_NE(a.heldBall.get(), b.heldBall.get());
  EXPECT_TRUE(a.heldBall->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(a.heldBall->Size, 0.6f);
}

// No effect or ball is made during play once the pools are warm.
TEST_F(CombatFlowTest, WarmPoolsMakeNothingDuringAMatch) {
  Frames(60);
  const int balls = pools->snowballPool()->CreatedCount();
  const int crashes = pools->crashEffectPool()->CreatedCount();
  ToGame();
  HoldBigBallActor& a = MakeFighter("a", {0, 0, -4}, 0);
  HoldBigBallActor& b = MakeFighter("b", {0, 0, 4}, 180);
  for (HoldBigBallActor* f : {&a, &b}) f->MakeSnowBall(0.6f, 0);
  Steps(2);
  a.Shoot();
  b.Shoot();
  Seconds(2);
  EXPECT_EQ(pools->snowballPool()->CreatedCount(), balls);
  EXPECT_EQ(pools->crashEffectPool()->CreatedCount(), crashes);
}

}  // namespace

namespace {

using namespace combat_testing;

class PoolSizeTest : public testing_support::SceneFixture {};

TEST_F(PoolSizeTest, PreloadIsSizedByTheMatchManagersRivalCountWhenThereIsOne) {
  BasePoolMan* pools = nullptr;
  {
    engine::SceneBuild build;
    engine::GameObject::Create("HoltPlayManager").AddComponent<HoltPlayManager>().enemyNum = 2;
    pools = &content::BuildPools(nullptr, 7);
  }
  Frames(40);
  EXPECT_EQ(pools->snowballPool()->IdleCount(), 9);
  EXPECT_EQ(pools->crashEffectPool()->IdleCount(), 15);
  EXPECT_EQ(pools->blowEffectPool()->IdleCount(), 9);
  EXPECT_EQ(pools->wheelTrailPool()->IdleCount(), 18);
}

}  // namespace

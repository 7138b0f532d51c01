#include <gtest/gtest.h>

#include <memory>

#include "combat/pools/BaseComPool.h"
#include "combat/pools/ParticleSysPool.h"
#include "combat/pools/RenderPoolTrail.h"
#include "engine/core/Scene.h"
#include "match/GameStateController.h"
#include "support/SceneFixture.h"

namespace {

using GSC = GameStateController;
using engine::Vector3;

class PoolsTest : public testing_support::SceneFixture {
 protected:
  PoolsTest() {
    engine::SceneBuild build;
    engine::GameObject::Create("GameStateController").AddComponent<GSC>();
  }

  engine::GameObject& holder = engine::GameObject::Create("pools");

  static engine::Prefab EffectTemplate() {
    return engine::Prefab("Effect", [](engine::GameObject& root) {
      root.AddComponent<engine::ParticleSystem>();
      root.AddComponent<ParticleSysPool>();
    });
  }
  static engine::Prefab TrailTemplate() {
    return engine::Prefab("Trail", [](engine::GameObject& root) {
      root.AddComponent<engine::TrailRenderer>();
      root.AddComponent<RenderPoolTrail>();
    });
  }

  void ToTitle() {
    Frames(2);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  }
  void ThroughOneMatchToTitle() {
    GSC::ShiftTo(GSC::Matching);
    GSC::ShiftTo(GSC::CountDown);
    GSC::ShiftTo(GSC::Game);
    GSC::ShiftTo(GSC::Success);
    GSC::ShiftTo(GSC::Result);
    GSC::ShiftTo(GSC::Back);  // goes on to the title at once
    ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  }
};

TEST_F(PoolsTest, TakingReusesIdleObjectsAndReturningTwiceKeepsOneIdleEntry) {
  auto pool = std::make_shared<BaseComPool<ParticleSysPool>>(&holder.transform(), EffectTemplate());
  ParticleSysPool* a = pool->Get();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_EQ(a->transform().parent(), &holder.transform());

  pool->Return(*a);
  pool->Return(*a);
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_EQ(pool->IdleCount(), 1);

  ParticleSysPool* b = pool->Get();
  ParticleSysPool* c = pool->Get();
  EXPECT_EQ(b, a);
  EXPECT_NE(c, a);  // the pool ran dry and made another copy
  EXPECT_EQ(pool->IdleCount(), 0);
  EXPECT_EQ(pool->CreatedCount(), 2);
}

TEST_F(PoolsTest, PreloadMakesOneIdleObjectPerFrameWithoutWakingThem) {
  auto pool = std::make_shared<BaseComPool<ParticleSysPool>>(&holder.transform(), EffectTemplate());
  holder.AddComponent<engine::ParticleSystem>();  // an owner for the routine
  scene().routines().Start(holder, nullptr, pool->Preload(4, 1));
  EXPECT_EQ(pool->IdleCount(), 1);
  Frames(1);
  EXPECT_EQ(pool->IdleCount(), 2);
  Frames(5);
  EXPECT_EQ(pool->IdleCount(), 4);
  EXPECT_EQ(pool->CreatedCount(), 4);
  // Idle copies have not had their first-use work; it runs when one is first taken.
  pool->ForEachCreated([](ParticleSysPool& p) {
    EXPECT_TRUE(p.isFirstStart);
    EXPECT_FALSE(p.gameObject().activeSelf());
  });
  ParticleSysPool* first = pool->Get();
  EXPECT_FALSE(first->isFirstStart);
  EXPECT_EQ(pool->IdleCount(), 3);
}

TEST_F(PoolsTest, PoolWithoutUsableTemplateGivesNothing) {
  engine::LogCapture log;
  BaseComPool<ParticleSysPool> empty(&holder.transform(), engine::Prefab());
  EXPECT_EQ(empty.Get(), nullptr);
  BaseComPool<ParticleSysPool> wrong(&holder.transform(), engine::Prefab("Bare", [](engine::GameObject&) {}));
  EXPECT_EQ(wrong.Get(), nullptr);
  EXPECT_EQ(wrong.Get(), nullptr);  // not copied again
  Frames(1);
  EXPECT_EQ(wrong.CreatedCount(), 0);
  EXPECT_EQ(log.Count("BaseComPool: the template 'Bare' has no component of the pooled type"), 1);
  EXPECT_EQ(log.Count("BaseComPool<ParticleSysPool>: no template to copy"), 1);
}

TEST_F(PoolsTest, EffectFollowsItsTargetForItsTimeThenReturnsAndRestartsWhenReused) {
  ToTitle();
  auto pool = std::make_shared<BaseComPool<ParticleSysPool>>(&holder.transform(), EffectTemplate());
  auto& fighter = engine::GameObject::Create("fighter");
  ParticleSysPool* fx = pool->Get();
  fx->Play(1.6f, pool, &fighter.transform());
  auto* ps = fx->GetComponent<engine::ParticleSystem>();
  ASSERT_EQ(fx->particles.size(), 1u);
  EXPECT_EQ(fx->particles[0].get(), ps);
  EXPECT_EQ(ps->playCount(), 1);

  for (int i = 0; i < 90; ++i) {  // 1.5 s
    fighter.transform().setPosition({i * 0.1f, 0, 0});
    Frames(1);
    ASSERT_TRUE(fx->gameObject().activeSelf()) << "frame " << i;
    EXPECT_NEAR(fx->transform().position().x, i * 0.1f, 1e-4f);
  }
  Seconds(0.2);
  EXPECT_FALSE(fx->gameObject().activeSelf());
  EXPECT_TRUE(pool->IsIdle(*fx));

  // Reused: every system is stopped and started again, and it no longer follows anyone.
  ParticleSysPool* again = pool->Get();
  ASSERT_EQ(again, fx);
  again->Play(0.7f, pool, nullptr);
  EXPECT_EQ(ps->playCount(), 2);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FLOAT_EQ(again->time, 0);
  Vector3 where = again->transform().position();
  fighter.transform().setPosition({-5, 0, 0});
  Frames(3);
  EXPECT_EQ(again->transform().position(), where);
}

TEST_F(PoolsTest, EveryPlayedEffectIsBackAtTheTitle) {
  ToTitle();
  auto pool = std::make_shared<BaseComPool<ParticleSysPool>>(&holder.transform(), EffectTemplate());
  ParticleSysPool* longOne = pool->Get();
  longOne->Play(1000, pool, nullptr);
  ParticleSysPool* neverPlayed = pool->Get();  // taken but not played: it knows no pool yet
  ParticleSysPool* shortOne = pool->Get();
  shortOne->Play(0.1f, pool, nullptr);
  Seconds(0.5);
  EXPECT_TRUE(pool->IsIdle(*shortOne));
  ThroughOneMatchToTitle();
  EXPECT_TRUE(pool->IsIdle(*longOne));
  EXPECT_TRUE(pool->IsIdle(*shortOne));
  EXPECT_FALSE(pool->IsIdle(*neverPlayed));
  EXPECT_EQ(pool->IdleCount(), 2);
}

TEST_F(PoolsTest, TrailDrawsOnlyInPlayLiesAfterCastOffAndIsCollectedWhenResultEnds) {
  ToTitle();
  auto pool = std::make_shared<BaseComPool<RenderPoolTrail>>(&holder.transform(), TrailTemplate());
  auto& anchor = engine::GameObject::Create("anchor");
  RenderPoolTrail* trail = pool->Get();
  trail->Init(0, &anchor.transform(), pool);
  EXPECT_FLOAT_EQ(trail->time(), 0);
  trail->setStartWidth(0.4f);
  EXPECT_FLOAT_EQ(trail->trail->startWidth, 0.4f);

  GSC::ShiftTo(GSC::Matching);
  GSC::ShiftTo(GSC::CountDown);
  Frames(1);
  EXPECT_EQ(trail->trail->positionCount(), 0);
  GSC::ShiftTo(GSC::Game);
  EXPECT_FLOAT_EQ(trail->time(), RenderPoolTrail::kPlayTrailTime);
  for (int i = 0; i < 30; ++i) {
    anchor.transform().setPosition({0, 0, i * 0.5f});
    Frames(1);
  }
  EXPECT_NEAR(trail->transform().position().z, 14.5f, 1e-4f);
  EXPECT_GT(trail->trail->positionCount(), 20);

  trail->CastOffTrail(6);
  Vector3 left = trail->transform().position();
  anchor.transform().setPosition({10, 0, 10});
  Seconds(5.9);
  EXPECT_EQ(trail->transform().position(), left);
  EXPECT_TRUE(trail->gameObject().activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(trail->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(trail->time(), 0);

  RenderPoolTrail* inUse = pool->Get();
  ASSERT_EQ(inUse, trail);
  inUse->Init(5, &anchor.transform(), pool);
  GSC::ShiftTo(GSC::Success);
  GSC::ShiftTo(GSC::Result);
  EXPECT_TRUE(inUse->gameObject().activeSelf());
  GSC::ShiftTo(GSC::Back);
  EXPECT_TRUE(pool->IsIdle(*inUse));
  EXPECT_FLOAT_EQ(inUse->time(), 0);
}

// A trail on a target that stands still is left alone, yet it is where its target is after its
// own parent moves or turns, after something else moves the trail, and once the target moves.
TEST_F(PoolsTest, TrailOnAStillTargetStaysOnItWhateverMovesAroundIt) {
  auto pool = std::make_shared<BaseComPool<RenderPoolTrail>>(&holder.transform(), TrailTemplate());
  auto& anchor = engine::GameObject::Create("anchor");
  anchor.transform().setPosition({1, 2, 3});
  RenderPoolTrail* trail = pool->Get();
  trail->Init(0, &anchor.transform(), pool);
  auto onTarget = [&] {
    return Vector3::Distance(trail->transform().position(), anchor.transform().position()) < 1e-4f;
  };
  Frames(2);
  EXPECT_TRUE(onTarget());
  holder.transform().setPosition({5, 0, 0});
  holder.transform().setRotation(engine::Quaternion::Euler(0, 30, 0));
  Frames(1);
  EXPECT_TRUE(onTarget()) << "the parent moved and turned";
  trail->transform().setLocalPosition({9, 9, 9});
  Frames(1);
  EXPECT_TRUE(onTarget()) << "the trail was moved";
  anchor.transform().setPosition({-4, 0, 2});
  Frames(1);
  EXPECT_TRUE(onTarget()) << "the target moved";
}

TEST_F(PoolsTest, ReusedTrailHoldsOneSubscriptionToEachStateEvent) {
  auto pool = std::make_shared<BaseComPool<RenderPoolTrail>>(&holder.transform(), TrailTemplate());
  const std::size_t resultEnd = GSC::Result.OnEnd().ListenerCount();
  const std::size_t gameStart = GSC::Game.OnStart().ListenerCount();
  for (int i = 0; i < 4; ++i) {
    RenderPoolTrail* t = pool->Get();
    t->Init(1, nullptr, pool);
    Frames(1);
    pool->Return(*t);
  }
  EXPECT_EQ(pool->CreatedCount(), 1);
  EXPECT_EQ(GSC::Result.OnEnd().ListenerCount(), resultEnd + 1);
  EXPECT_EQ(GSC::Game.OnStart().ListenerCount(), gameStart + 1);
}

}  // namespace

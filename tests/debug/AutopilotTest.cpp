#include <gtest/gtest.h>

#include <string>

#include "combat/fighter/BigSnowBall.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "combat/input/NewbieSwipeCtrl.h"
#include "content/screens/MatchScreens.h"
#include "content/screens/Screens.h"
#include "content/MatchContent.h"
#include "content/PlayerContent.h"
#include "debug/Autopilot.h"
#include "debug/FlowDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "match/InitConfigManager.h"
#include "support/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using GSC = GameStateController;

class AutopilotTest : public player_tests::PlayerFixture {
 protected:
  AutopilotTest() {
    engine::SceneBuild build;
    GameObject& root = GameObject::Create("Player");
    fighter = &root.AddComponent<HoldBigBallActor>();
    swipe = &root.AddComponent<NewbieSwipeCtrl>();
    fighter->input = swipe;
    match = &GameObject::Create("HoltPlayManager").AddComponent<HoltPlayManager>();
    match->enemyNum = 0;
    match->player = fighter;
  }

  HoldBigBallActor& Rival(Vector3 at, bool dead = false) {
    auto& rival = GameObject::Create("Rival").AddComponent<HoldBigBallActor>();
    rival.transform().setPosition(at);
    rival.isDead = dead;
    match->ActiveEnemies.emplace_back(&rival);
    return rival;
  }

  HoldBigBallActor* fighter = nullptr;
  NewbieSwipeCtrl* swipe = nullptr;
  HoltPlayManager* match = nullptr;
};

TEST_F(AutopilotTest, TakesTheFighterOverAndHandsItBack) {
  Frames(1);
  debug::Autopilot& pilot = debug::Autopilot::Attach(*fighter);
  EXPECT_EQ(&debug::Autopilot::Attach(*fighter), &pilot) << "one pilot per fighter";
  Frames(1);
  EXPECT_EQ(fighter->input.get(), &pilot);
  pilot.setEnabled(false);
  EXPECT_EQ(fighter->input.get(), swipe);
  pilot.setEnabled(true);
  EXPECT_EQ(fighter->input.get(), &pilot);
  engine::Destroy(pilot);
  Frames(1);
  EXPECT_EQ(fighter->input.get(), swipe);
}

TEST_F(AutopilotTest, HunterChargesAndShootsAtTheNearestStandingRival) {
  Rival({1, 0, 0}, /*dead=*/true);
  Rival({0, 0, 20});
  Rival({-6, 0, 8});  // nearest standing: 10 away
  auto& ball = GameObject::Create("Ball").AddComponent<BigSnowBall>();
  ball.Size = 3;  // above every readiness draw
  fighter->heldBall = &ball;

  debug::Autopilot& pilot = debug::Autopilot::Attach(*fighter);
  pilot.huntChance = 1;
  Frames(1);
  pilot.ChoosePilot();
  ASSERT_NE(dynamic_cast<debug::NPCHuntRivalActor*>(pilot.pilot()), nullptr);
  pilot.pilot()->UpdateAiStatus();
  Vector3 d = pilot.Direction();
  EXPECT_NEAR(d.x, -0.6f, 1e-4);
  EXPECT_NEAR(d.z, 0.8f, 1e-4);

  fighter->transform().setForward({-0.6f, 0, 0.8f});
  pilot.pilot()->ThoughtShooting();
  EXPECT_EQ(fighter->heldBall, nullptr) << "launched at the rival ahead";
}

TEST_F(AutopilotTest, HunterWandersWithoutARival) {
  auto& ball = GameObject::Create("Ball").AddComponent<BigSnowBall>();
  ball.Size = 3;
  fighter->heldBall = &ball;
  debug::Autopilot& pilot = debug::Autopilot::Attach(*fighter);
  pilot.huntChance = 1;
  Frames(1);
  pilot.ChoosePilot();
  pilot.pilot()->UpdateAiStatus();
  EXPECT_GT(pilot.Direction().magnitude(), 0.19f);
  pilot.pilot()->ThoughtShooting();
  EXPECT_EQ(fighter->heldBall.get(), &ball) << "nobody to shoot at";
}

// Whole matches on the real stages, rivals and flow: the piloted player moves, launches and
// finishes every match placed, sometimes first and sometimes not.
class AutopilotMatchTest : public player_tests::PlayerFixture {};

TEST_F(AutopilotMatchTest, PilotedPlayerWinsAndLosesMatches) {
  engine::Random::InitState(7);
  HoldBigBallActor* player = nullptr;
  {
    engine::SceneBuild build;
    GameObject::Create("GameStateController").AddComponent<GameStateController>();
    GameObject::Create("InitConfigManager").AddComponent<InitConfigManager>();
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    content::BuildMatch({2, false}, &cameraObject.transform());
    player = HoltPlayManager::Instance()->Player();
    content::EquipPlayer(*player);
    content::BuildPlayCamera(camera, *player);
    // The driver presses the screens' buttons, those after a match included.
    content::BuildScreens(player);
    content::BuildMatchScreens(player, &camera);
    GameObject::Create("Flow").AddComponent<debug::FlowDriver>();
    debug::Autopilot::Attach(*player).huntChance = 0.7f;
  }
  int matches = 0, wins = 0, losses = 0;
  bool placed = false;
  HoltPlayManager* match = HoltPlayManager::Instance();
  // Bound to an object of this scene: the states outlive the test.
  GameObject& watcher = GameObject::Create("Watcher");
  match->OnWonPlayer.Subscribe(watcher, [&](HoldBigBallActor& f) {
    if (&f == player) ++wins, placed = true;
  });
  match->OnDeadPlayer.Subscribe(watcher, [&](HoldBigBallActor& f) {
    if (&f == player) ++losses, placed = true;
  });
  float travelled = 0;
  Vector3 last = player->transform().position();
  GSC::Back.OnStart().Subscribe(watcher, [&] {
    EXPECT_TRUE(placed) << "match " << matches << " ended with the player unplaced";
    placed = false;
    ++matches;
  });
  const double limit = 1200;  // simulated seconds
  while (matches < 8 && engine::Time::time() < limit) {
    Frames(1);
    if (GSC::NowStateIs(GSC::Game)) travelled += Vector3::Distance(player->transform().position(), last);
    last = player->transform().position();
  }
  RecordProperty("wins", wins);
  RecordProperty("losses", losses);
  ASSERT_EQ(matches, 8) << "after " << engine::Time::time() << " s in " << GSC::Current()->Name() << " scale " << engine::Time::timeScale() << " flows " << scene().FindObjectsOfType<debug::FlowDriver>().size();
  EXPECT_GT(travelled, 20);
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
}

}  // namespace

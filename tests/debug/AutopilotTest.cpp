#include <gtest/gtest.h>

#include <cmath>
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

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(Vector3::Distance(actual, expected), 0, tolerance) << actual << " vs " << expected;
}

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

TEST_F(AutopilotTest, PilotChargesAndShootsAtTheNearestStandingRivalWithABigBall) {
  Rival({1, 0, 0}, /*dead=*/true);
  Rival({0, 0, 20});
  Rival({3, 0, -4});  // nearest standing: 5 away
  auto& ball = GameObject::Create("Ball").AddComponent<BigSnowBall>();
  fighter->heldBall = &ball;
  debug::Autopilot& pilot = debug::Autopilot::Attach(*fighter);
  Frames(1);
  pilot.ChoosePilot();
  ASSERT_NE(dynamic_cast<debug::NPCPilotActor*>(pilot.pilot()), nullptr);

  // Too small to throw anyone off: it rolls the ball up rather than charge, and holds it.
  ball.Size = 0.9f;
  pilot.pilot()->UpdateAiStatus();
  EXPECT_LT(Vector3::Dot(pilot.Direction(), Vector3{0.6f, 0, -0.8f}), 0) << "not toward the rival";
  fighter->transform().setForward({0.6f, 0, -0.8f});
  pilot.pilot()->ThoughtShooting();
  EXPECT_EQ(fighter->heldBall.get(), &ball);

  ball.Size = 3;
  pilot.pilot()->UpdateAiStatus();
  Vector3 d = pilot.Direction();
  EXPECT_NEAR(d.x, 0.6f, 1e-4);
  EXPECT_NEAR(d.z, -0.8f, 1e-4);
  fighter->transform().setForward({-0.6f, 0, -0.8f});
  pilot.pilot()->ThoughtShooting();
  EXPECT_EQ(fighter->heldBall.get(), &ball) << "not while the rival is off to the side";
  fighter->transform().setForward({0.6f, 0, -0.8f});
  pilot.pilot()->ThoughtShooting();
  EXPECT_EQ(fighter->heldBall, nullptr) << "launched at the rival ahead";
}

// A ball rolling at the pilot: it steps aside, square to the ball's way, unless its own ball
// is clearly bigger, when it turns to meet it.
TEST_F(AutopilotTest, PilotStepsOutOfABallsWayOrMeetsItWithABiggerOne) {
  HoldBigBallActor& rival = Rival({0, 0, 20});
  auto& rolling = GameObject::Create("Rolling").AddComponent<BigSnowBall>();
  rolling.transform().setPosition({0.5f, 0, 6});
  rolling.AccelDirection = {0, 0, -1};
  rolling.Size = 1.5f;
  rolling.owner = &rival;
  auto& mine = GameObject::Create("Mine").AddComponent<BigSnowBall>();
  fighter->heldBall = &mine;
  debug::Autopilot& pilot = debug::Autopilot::Attach(*fighter);
  Frames(1);
  pilot.ChoosePilot();

  struct Case {
    const char* name;
    float mySize;
    Vector3 expected;
  };
  const Case cases[] = {
      {"smaller: aside, away from the ball's line", 1.0f, {-1, 0, 0}},
      {"about as big: aside too", 1.7f, {-1, 0, 0}},
      {"clearly bigger: toward the ball", 2.2f, {0.5f / std::sqrt(36.25f), 0, 6 / std::sqrt(36.25f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mine.Size = c.mySize;
    pilot.pilot()->UpdateAiStatus();
    ExpectNear(pilot.Direction(), c.expected);
  }
  rolling.AccelDirection = {0, 0, 1};  // rolling away
  mine.Size = 1.0f;
  pilot.pilot()->UpdateAiStatus();
  EXPECT_GT(Vector3::Dot(pilot.Direction(), {-1, 0, 0}) + 1e-4f, 0) << pilot.Direction();
  EXPECT_LT(std::fabs(Vector3::Dot(pilot.Direction(), {-1, 0, 0})), 0.999f) << "no longer dodging";
}

// The novice keeps its ball long past the size the pilot launches at, and then launches with a
// rougher aim.
TEST_F(AutopilotTest, NoviceLaunchesOnlyBigBallsWithARoughAim) {
  Rival({0, 0, 8});
  auto& ball = GameObject::Create("Ball").AddComponent<BigSnowBall>();
  fighter->heldBall = &ball;
  debug::Autopilot& pilot = debug::Autopilot::Attach(*fighter);
  pilot.style = debug::Autopilot::Style::Novice;
  Frames(1);
  pilot.ChoosePilot();
  ASSERT_NE(dynamic_cast<debug::NPCNoviceActor*>(pilot.pilot()), nullptr);
  fighter->transform().setForward({0, 0, 1});
  ball.Size = 2.0f;
  for (int i = 0; i < 20; ++i) pilot.pilot()->ThoughtShooting();
  EXPECT_EQ(fighter->heldBall.get(), &ball) << "a ball the pilot would have launched";
  ball.Size = 3.3f;
  fighter->transform().setForward({0.45f, 0, 0.89f});  // some 27 degrees off
  pilot.pilot()->ThoughtShooting();
  EXPECT_EQ(fighter->heldBall, nullptr);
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
    debug::Autopilot::Attach(*player);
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

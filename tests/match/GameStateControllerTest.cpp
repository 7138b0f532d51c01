#include "match/GameStateController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "support/SceneFixture.h"

namespace {

using GSC = GameStateController;

class GameStateControllerTest : public testing_support::SceneFixture {
 protected:
  GameStateControllerTest() { content::BuildGameScene(scene(), {}); }

  // A listener object that ends with the scene, so the class-wide states drop it after the test.
  engine::GameObject& listener = engine::GameObject::Create("listener");
  std::vector<std::string> heard;

  void Record(GSC::State& state, const std::string& name) {
    state.OnStart().Subscribe(listener, [this, name] { heard.push_back(name + ".start"); });
    state.OnEnd().Subscribe(listener, [this, name] { heard.push_back(name + ".end"); });
  }

  void PlayToGame() {
    Frames(2);
    GSC::ShiftTo(GSC::Matching);
    GSC::ShiftTo(GSC::CountDown);
    GSC::ShiftTo(GSC::Game);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Game));
  }
};

TEST_F(GameStateControllerTest, StartsInInitAndShowsTitleAfterTheSecondFrame) {
  engine::LogCapture log;
  EXPECT_TRUE(GSC::NowStateIs(GSC::Init));
  int titleStarts = 0;
  GSC::Title.OnStart().Subscribe(listener, [&] { ++titleStarts; });
  Frames(1);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Init));
  EXPECT_EQ(log.Count("AdController 广告 InitWithSplash"), 1);
  Frames(1);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Title));
  EXPECT_EQ(titleStarts, 1);
  Frames(10);
  EXPECT_EQ(titleStarts, 1);
  EXPECT_EQ(log.Count("AdController 广告 InitWithSplash"), 1);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

TEST_F(GameStateControllerTest, RefusedShiftsChangeNothingAndEmitNothing) {
  Frames(2);
  for (GSC::State* s : GSC::AllStates()) Record(*s, s->Name());
  GSC::ShiftTo(GSC::Game);
  GSC::ShiftTo(GSC::Title);  // to itself
  GSC::ShiftTo(GSC::Back);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Title));
  EXPECT_TRUE(heard.empty());

  GSC::ShiftTo(GSC::Matching);
  // Once a match is being set up, the title is reachable only through the result, or through
  // Back once the match is on (the pause menu leaves it).
  for (GSC::State* next : {&GSC::Title, &GSC::Result, &GSC::Back, &GSC::Matching}) GSC::ShiftTo(*next);
  GSC::ShiftTo(GSC::CountDown);
  for (GSC::State* next : {&GSC::Title, &GSC::Matching, &GSC::Success}) GSC::ShiftTo(*next);
  GSC::ShiftTo(GSC::Game);
  for (GSC::State* next : {&GSC::Title, &GSC::Result}) GSC::ShiftTo(*next);
  EXPECT_EQ(heard, (std::vector<std::string>{"Title.end", "Matching.start", "Matching.end", "CountDown.start",
                                             "CountDown.end", "Game.start"}));
}

TEST_F(GameStateControllerTest, LosingReachesTheResultOneSecondLater) {
  PlayToGame();
  GSC::ShiftTo(GSC::LosePlayer);
  Seconds(0.95);
  EXPECT_TRUE(GSC::NowStateIs(GSC::LosePlayer));
  Seconds(0.1);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Result));
}

TEST_F(GameStateControllerTest, BackShiftsToTitleFromInsideItsOwnStart) {
  PlayToGame();
  GSC::ShiftTo(GSC::Success);
  GSC::ShiftTo(GSC::Result);
  Record(GSC::Result, "Result");
  Record(GSC::Back, "Back");
  Record(GSC::Title, "Title");
  GSC::State* currentWhenBackStartHeard = nullptr;
  GSC::Back.OnStart().Subscribe(listener, [&] { currentWhenBackStartHeard = GSC::Current(); });

  GSC::ShiftTo(GSC::Back);

  // The controller subscribed first, so its shift to the title nests inside Back's start.
  EXPECT_EQ(heard, (std::vector<std::string>{"Result.end", "Back.end", "Title.start", "Back.start"}));
  EXPECT_EQ(currentWhenBackStartHeard, &GSC::Title);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Title));
}

TEST_F(GameStateControllerTest, SkinScreenAndSettingsShareANameButNotListeners) {
  Frames(2);
  EXPECT_EQ(GSC::SkinUI.Name(), GSC::GUIBtnSettings.Name());
  int skinStarts = 0, settingsStarts = 0;
  GSC::SkinUI.OnStart().Subscribe(listener, [&] { ++skinStarts; });
  GSC::GUIBtnSettings.OnStart().Subscribe(listener, [&] { ++settingsStarts; });
  GSC::ShiftTo(GSC::GUIBtnSettings);
  EXPECT_FALSE(GSC::NowStateIs(GSC::SkinUI));
  EXPECT_EQ(settingsStarts, 1);
  EXPECT_EQ(skinStarts, 0);
}

TEST_F(GameStateControllerTest, OnlyTheCurrentStateHearsFramesAndSteps) {
  SetFrameSeconds(0.02f);
  Frames(2);
  int titleFrames = 0, titleSteps = 0, initFrames = 0, gameFrames = 0;
  GSC::Title.OnUpdate().Subscribe(listener, [&] { ++titleFrames; });
  GSC::Title.OnFixedUpdate().Subscribe(listener, [&] { ++titleSteps; });
  GSC::Init.OnUpdate().Subscribe(listener, [&] { ++initFrames; });
  GSC::Game.OnUpdate().Subscribe(listener, [&] { ++gameFrames; });
  Frames(5);
  EXPECT_EQ(titleFrames, 5);
  EXPECT_EQ(titleSteps, 5);
  EXPECT_EQ(initFrames + gameFrames, 0);
}

// Only a match left while under way is heard as left, once and before Back begins; a finished
// match reaches Back too and is not.
TEST_F(GameStateControllerTest, LeavingAMatchUnderWayIsHeardBeforeBack) {
  GSC::Back.OnStart().Subscribe(listener, [this] { heard.push_back("Back"); });
  GSC::OnMatchLeft().Subscribe(listener, [this] { heard.push_back("left in " + GSC::Current()->Name()); });
  Frames(2);
  GSC::ShiftTo(GSC::Matching);
  GSC::ShiftTo(GSC::CountDown);
  GSC::ShiftTo(GSC::Back);
  PlayToGame();
  GSC::ShiftTo(GSC::Back);
  PlayToGame();
  GSC::ShiftTo(GSC::Success);
  GSC::ShiftTo(GSC::Result);
  GSC::ShiftTo(GSC::Back);
  EXPECT_EQ(heard, (std::vector<std::string>{"left in CountDown", "Back", "left in Game", "Back", "Back"}));
}

// With game time standing still (the pause menu) the current state hears no frames, so nothing
// steers or launches; its frames come back with the time.
TEST_F(GameStateControllerTest, NoFramesWhileGameTimeStandsStill) {
  PlayToGame();
  int gameFrames = 0;
  GSC::Game.OnUpdate().Subscribe(listener, [&] { ++gameFrames; });
  engine::Time::setTimeScale(0);
  Frames(5);
  EXPECT_EQ(gameFrames, 0);
  engine::Time::setTimeScale(1);
  Frames(5);
  EXPECT_EQ(gameFrames, 5);
}

TEST_F(GameStateControllerTest, ListenersOfADestroyedObjectHearNothing) {
  Frames(2);
  engine::GameObject& rival = engine::GameObject::Create("rival");
  int heardByRival = 0;
  GSC::Matching.OnStart().Subscribe(rival, [&] { ++heardByRival; });
  engine::Destroy(rival);
  Frames(1);
  GSC::ShiftTo(GSC::Matching);
  EXPECT_EQ(heardByRival, 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/fighter/BigSnowBall.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "gui/FlowClickFixture.h"
#include "gui/GUICountDown.h"
#include "gui/GUIPauseMenu.h"
#include "match/HoltPlayManager.h"
#include "progress/LevelStageUnitScoreMan.h"
#include "progress/SnowScoreMan.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;
using engine::Time;

class PauseMenuTest : public testing_support::FlowClickFixture {
 protected:
  void Press(KeyCode key) {
    Input::Queue(InputEvent::KeyDown(key));
    Frames(1);
    Input::Queue(InputEvent::KeyUp(key));
    Frames(1);
  }

  void PlayToGame() {
    StartGame();
    Click("Start Button");
    ASSERT_TRUE(RunUntil(GSC::Game, 10));
    Seconds(1);  // the fighters are under way
  }

  GUIPauseMenu& Menu() { return *scene().FindObjectOfType<GUIPauseMenu>(); }
};

// The match stands still while the menu is open, however it was opened and closed: no game
// time, no fighter moves, and then it goes on. The press that resumes (a click, the
// controller's A) does not also launch the player's ball.
TEST_F(PauseMenuTest, AMatchStandsStillWhilePaused) {
  PlayToGame();
  struct Case {
    const char* what;
    KeyCode open;
    KeyCode close;  // None: a click on the resume button
  } cases[] = {
      {"Escape, Escape", KeyCode::Escape, KeyCode::Escape},
      {"P, P", KeyCode::P, KeyCode::P},
      {"Escape, a click", KeyCode::Escape, KeyCode::None},
      {"Start, A", KeyCode::GamepadStart, KeyCode::GamepadA},
      {"Start, Start", KeyCode::GamepadStart, KeyCode::GamepadStart},
  };
  HoldBigBallActor* rival = HoltPlayManager::Instance()->ActiveEnemies.front().get();
  HoldBigBallActor* player = HoltPlayManager::Instance()->player.get();
  ASSERT_NE(rival, nullptr);
  ASSERT_NE(player, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Game));
    ASSERT_NE(player->heldBall.get(), nullptr);
    player->heldBall->Size = std::max(player->heldBall->Size, 1.0f);  // big enough to launch
    Press(c.open);
    ASSERT_TRUE(Menu().paused());
    EXPECT_TRUE(Pressable("Resume Button"));
    EXPECT_TRUE(Pressable("Title Button"));
    const double time = Time::time();
    const engine::Vector3 where = rival->transform().position();
    const BigSnowBall* ball = player->heldBall.get();
    Frames(120);
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(rival->transform().position(), where);
    if (c.close == KeyCode::None) {
      Click("Resume Button");
    } else {
      Press(c.close);
    }
    EXPECT_FALSE(Menu().paused());
    EXPECT_FALSE(Pressable("Resume Button"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(player->heldBall.get(), ball) << "the press that resumed launched the ball";
    Frames(30);
    EXPECT_GT(Time::time(), time + 0.4);
  }
}

TEST_F(PauseMenuTest, TheTitleButtonEndsTheMatchAndAnotherCanStart) {
  PlayToGame();
  Press(KeyCode::Escape);
  Click("Title Button");
  EXPECT_TRUE(GSC::NowStateIs(GSC::Title));
  EXPECT_FALSE(Menu().paused());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(HoltPlayManager::Instance()->ActiveEnemies.empty());
  EXPECT_FALSE(Menu().asking()) << "the Escape that paused does not also ask to quit";
  Click("Start Button");
  EXPECT_TRUE(RunUntil(GSC::Game, 10));
}

// On the title Escape asks first; only Quit quits. A screen over the title with a back button
// of its own takes Escape instead.
TEST_F(PauseMenuTest, OnTheTitleEscapeAsksBeforeQuitting) {
  StartGame();
  Press(KeyCode::P);
  EXPECT_FALSE(Menu().asking()) << "P pauses matches only";
  Press(KeyCode::Escape);
  ASSERT_TRUE(Menu().asking());
  Press(KeyCode::Escape);
  EXPECT_FALSE(Menu().asking());
  Press(KeyCode::Escape);
  Click("Cancel Button");
  EXPECT_FALSE(Menu().asking());
  EXPECT_FALSE(Input::quitRequested());

  Click("Settings Button");
  Press(KeyCode::Escape);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Title)) << "Escape closed the settings";
  EXPECT_FALSE(Menu().asking()) << "and only that";
  Frames(1);
  Click("Name Field");
  Press(KeyCode::Escape);
  EXPECT_FALSE(Menu().asking()) << "Escape was the name field's";
  Frames(1);

  Press(KeyCode::Escape);
  ASSERT_TRUE(Menu().asking());
  Click("Quit Button");
  EXPECT_TRUE(Input::quitRequested());
}

// A match left from the pause menu counts as lost, whether it was still counting down or under
// way: one more match played, none won, no experience, no place, and the extra life goes with
// it; the signs of the countdown go too. The store holds all of it at once.
TEST_F(PauseMenuTest, AMatchLeftCountsAsLostAndLeavesNothingBehind) {
  StartGame();
  SnowScoreMan& score = *SnowScoreMan::Instance();
  HoldBigBallActor& player = *HoltPlayManager::Instance()->player;
  auto& stage = QelBase::StageSystem::LevelStageUnitScoreMan::Default();
  auto& countdown = *scene().FindObjectOfType<GUICountDown>();
  for (const GSC::State* leaveIn : {&GSC::CountDown, &GSC::Game}) {
    SCOPED_TRACE(leaveIn->Name());
    const int played = score.PlayCount(), exp = score.Exp(), firsts = score.TopCount(), best = score.BestOrder;
    player.LifeCount = 1;
    Click("Start Button");
    ASSERT_TRUE(RunUntil(*leaveIn, 10));
    Frames(2);
    Press(KeyCode::Escape);
    Click("Title Button");
    ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
    EXPECT_EQ(score.PlayCount(), played + 1);
    EXPECT_EQ(stage.GetScoreSet(0)->clearCount, 0);
    EXPECT_EQ(score.Exp(), exp);
    EXPECT_EQ(score.TopCount(), firsts);
    EXPECT_EQ(score.BestOrder, best);
    EXPECT_EQ(player.LifeCount, 0);
    EXPECT_FALSE(countdown.panel->activeInHierarchy());
    Seconds(4);
    EXPECT_TRUE(GSC::NowStateIs(GSC::Title)) << "the countdown of the left match went on";
  }
  // Read back as the next run reads it.
  Restart();
  StartGame();
  EXPECT_EQ(SnowScoreMan::Instance()->PlayCount(), 2);
  EXPECT_EQ(SnowScoreMan::Instance()->Exp(), 0);
  EXPECT_EQ(HoltPlayManager::Instance()->player->LifeCount, 0);
}

// Left while the claw carries the player back after a fall: the fighter stands still on the
// title where every match leaves it, rather than being carried across it and let go there.
TEST_F(PauseMenuTest, AMatchLeftDuringARescueLeavesThePlayerStillOnTheTitle) {
  PlayToGame();
  HoldBigBallActor& player = *HoltPlayManager::Instance()->player;
  player.LifeCount = 1;
  player.transform().setPosition({80, 1, 0});  // off the field
  for (int i = 0; i < 600 && !player.isRescued; ++i) Frames(1);
  ASSERT_TRUE(player.isRescued);
  Seconds(0.5);  // under way
  Press(KeyCode::Escape);
  Click("Title Button");
  ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  Seconds(3);
  EXPECT_FALSE(player.isRescued);
  EXPECT_TRUE(player.rigid->isKinematic);
  EXPECT_EQ(player.transform().position(), engine::Vector3::zero());
}

// The keyboard and the controller work on both panels: the arrows move the selection, Enter
// presses it, and with nothing selected the harmless button is the one pressed.
TEST_F(PauseMenuTest, KeysMoveBetweenTheButtonsAndPressThem) {
  StartGame();
  Press(KeyCode::Escape);
  Press(KeyCode::Return);
  EXPECT_FALSE(Menu().asking()) << "Enter cancels";
  Press(KeyCode::Escape);
  Press(KeyCode::DownArrow);  // shows the selection on Cancel
  Press(KeyCode::DownArrow);
  Press(KeyCode::GamepadA);
  EXPECT_TRUE(engine::Input::quitRequested());

  Click("Start Button");
  ASSERT_TRUE(RunUntil(GSC::Game, 10));
  Press(KeyCode::GamepadStart);
  ASSERT_TRUE(Menu().paused());
  Press(KeyCode::DownArrow);
  Press(KeyCode::DownArrow);
  Press(KeyCode::Return);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Title));
}

// Leaving the window in a match opens the menu, so that coming back finds the match waiting.
TEST_F(PauseMenuTest, LeavingTheWindowInAMatchOpensTheMenu) {
  PlayToGame();
  Input::Queue(InputEvent::Pause());
  Frames(1);
  Input::Queue(InputEvent::Resume());
  Frames(30);
  EXPECT_TRUE(Menu().paused());
  EXPECT_EQ(Time::timeScale(), 0);
}

}  // namespace

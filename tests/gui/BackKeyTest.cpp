/*
 * Drives the whole game scene to one screen after another, presses Escape there and checks where
 * the player lands. The table test starts a fresh game for each case, opens the screen, sends a
 * single Back and then runs that case's own expectations. The helpers build on each other:
 * ToRoulette goes through WinToResult, which needs the title on screen. The second test stays in
 * one game and follows the keyboard selection and its frame through the skins screen and back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "gui/FlowClickFixture.h"
#include "gui/GUIHomeTitle.h"
#include "gui/GUIPauseMenu.h"
#include "gui/GUISpiner.h"
#include "gui/ScreenNavigator.h"
#include "match/HoltPlayManager.h"

namespace {

using engine::AdsSdk;
using engine::Input;
using engine::InputEvent;
using engine::KeyCode;

// The back key (Escape, a controller's B) on every screen: each press goes back one step from
// the screen on top, and only that step. No screen keeps the player once it is shown.
class BackKeyTest : public testing_support::FlowClickFixture {
 protected:
  // Press and release are queued in separate frames, so the game sees the key held for one frame;
  // the three frames after it give the step time to land, as in Click.
  void Back() {
    Input::Queue(InputEvent::KeyDown(KeyCode::Escape));
    Frames(1);
    Input::Queue(InputEvent::KeyUp(KeyCode::Escape));
    Frames(3);
  }
  GUIPauseMenu& Menu() { return *scene().FindObjectOfType<GUIPauseMenu>(); }
  GUISpiner& Spiner() { return *scene().FindObjectOfType<GUISpiner>(); }

  // Wins the match at once and waits for the result's buttons.
  void WinToResult() {
    Click("Start Button");
    ASSERT_TRUE(RunUntil(GSC::Game, 30));
    HoltPlayManager& match = *HoltPlayManager::Instance();
    // The pointers are copied out first, so the loop that makes rivals lose does not walk
    // ActiveEnemies while LosePlayer runs.
    std::vector<HoldBigBallActor*> rivals;
    for (const auto& r : match.ActiveEnemies) rivals.push_back(r.get());
    for (HoldBigBallActor* r : rivals) match.LosePlayer(*r);
    ASSERT_TRUE(RunUntil(GSC::Result, 5));
    // Waits at most 200 * 3 = 600 frames. The ad's close button is pressed through FlowDriver and
    // its result ignored, because Click would fail the test whenever no ad is showing.
    for (int i = 0; i < 200 && !Pressable("Roulette Button"); ++i) {
      debug::FlowDriver::PressButtonNamed("Ad Close Button");
      Frames(3);
    }
    ASSERT_TRUE(Pressable("Continue Button"));
  }
  void ToRoulette() {
    // A failed ASSERT only returns from the helper it stands in, so without this wrapper the steps
    // below would run on the wrong screen.
    ASSERT_NO_FATAL_FAILURE(WinToResult());
    Click("Roulette Button");
    ASSERT_TRUE(GSC::NowStateIs(GSC::GUISpiner));
    // Waits out the start button's delay and rise, plus a small margin, so that it can be pressed.
    Seconds(GUISpiner::kStartButtonDelay + GUISpiner::kStartButtonRiseSeconds + 0.1);
  }
};

TEST_F(BackKeyTest, OnEveryScreenItGoesBackOneStep) {
  struct Case {
    const char* screen;
    std::function<void()> open;
    std::function<void()> expectAfter;
  };
  const std::vector<Case> cases = {
      {"title", [] {},
       [this] {
         // The title is the one case that needs two presses: the first, from the loop, raises the
         // question, and the second withdraws it without quitting.
         EXPECT_TRUE(Menu().asking()) << "the title asks before quitting";
         Back();
         EXPECT_FALSE(Menu().asking());
         EXPECT_FALSE(Input::quitRequested());
       }},
      {"settings", [this] { Click("Settings Button"); },
       [] { EXPECT_TRUE(GSC::NowStateIs(GSC::Title)); }},
      {"skins", [this] { Click("Skin Button"); },
       [] { EXPECT_TRUE(GSC::NowStateIs(GSC::Title)); }},
      {"name field", [this] { Click("Name Field"); },
       [] {
         EXPECT_FALSE(GUIHomeTitle::Instance()->PlayerNameField->isFocused());
         EXPECT_TRUE(GSC::NowStateIs(GSC::Title));
       }},
      {"video card on the title",
       [this] {
         Click("Spare Life Button");
         // The card must be up before Back is sent; otherwise the press would act on the title
         // beneath it and the case would test something else.
         ASSERT_EQ(AdsSdk::FullScreenAdOnScreen(), engine::AdFormat::Rewarded);
       },
       [this] {
         EXPECT_FALSE(AdsSdk::FullScreenAdOnScreen().has_value());
         EXPECT_TRUE(GSC::NowStateIs(GSC::Title));
         EXPECT_TRUE(Pressable("Spare Life Button"));
       }},
      {"match",
       [this] {
         Click("Start Button");
         ASSERT_TRUE(RunUntil(GSC::Game, 30));
       },
       [this] { EXPECT_TRUE(Menu().paused()); }},
      {"result", [this] { WinToResult(); },
       [this] { EXPECT_TRUE(RunUntil(GSC::Title, 2)) << "the result goes on as Continue does"; }},
      {"roulette before a spin", [this] { ToRoulette(); },
       [this] { EXPECT_TRUE(RunUntil(GSC::Title, 1)) << "the roulette is left as its end button does"; }},
      {"video card on the roulette",
       [this] {
         ToRoulette();
         Click("Spin Button");
         ASSERT_EQ(AdsSdk::FullScreenAdOnScreen(), engine::AdFormat::Rewarded);
       },
       [this] {
         EXPECT_FALSE(AdsSdk::FullScreenAdOnScreen().has_value());
         EXPECT_TRUE(GSC::NowStateIs(GSC::GUISpiner));
         // The card was closed right after it opened, before the video could pay, so the wheel
         // must not turn.
         EXPECT_FALSE(Spiner().IsSpinning());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // Each case gets a fresh game, so a paused match or an open card cannot leak into the next
    // one.
    Restart();
    StartGame("en", 3);
    Seconds(1);  // the title's video has loaded
    ASSERT_NO_FATAL_FAILURE(c.open());
    Back();
    c.expectAfter();
    // On the title the question is the expected step; on the other screens it would mean one press
    // went back twice.
    if (std::string(c.screen) != "title") {
      EXPECT_FALSE(Menu().asking()) << "the same press also asked to quit";
    }
  }
}

}  // namespace

namespace {

// Back from a screen, the keys go on where the player now is: Enter presses the title's Start,
// not the button that opened the screen left, and the selection is drawn where it is.
TEST_F(BackKeyTest, BackFromTheSkinsEnterStartsAMatchWithTheSelectionDrawn) {
  auto key = [this](KeyCode k) {
    Input::Queue(InputEvent::KeyDown(k));
    Frames(1);
    Input::Queue(InputEvent::KeyUp(k));
    Frames(3);
  };
  StartGame("en", 3);
  auto* navigator = scene().FindObjectOfType<ScreenNavigator>();
  ASSERT_TRUE(navigator && navigator->selectionFrame);
  engine::GameObject* frame = &navigator->selectionFrame->gameObject();
  // The pointer pass comes first, before any key has brought up the frame. The key pass comes last
  // and leaves the selection on Start, which the final Enter relies on.
  for (const bool byKeys : {false, true}) {
    SCOPED_TRACE(byKeys ? "by the keys" : "by the pointer");
    if (byKeys) {
      key(KeyCode::LeftArrow);  // shows the selection on Start
      EXPECT_TRUE(frame->activeInHierarchy());
      // Selects the button directly, so the test does not depend on which arrow keys lead from
      // Start to the skins.
      ScreenNavigator::FindButton("Skin Button")->Select();
      key(KeyCode::Return);
    } else {
      Click("Skin Button");
      EXPECT_FALSE(frame->activeInHierarchy()) << "no frame while the pointer leads";
    }
    ASSERT_TRUE(GSC::NowStateIs(GSC::SkinUI));
    Seconds(1);
    Back();
    Seconds(1);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
    // Escape is itself a key press, yet it must not bring up the frame for a player who came by
    // pointer.
    EXPECT_EQ(frame->activeInHierarchy(), byKeys);
    if (byKeys) {
      EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject()->name(), "Start Button");
    }
  }
  key(KeyCode::Return);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Matching)) << "Enter opened the skins again";
}

}  // namespace

/*
 * Checks when the game asks for a rating and what each answer leads to. The parameterised test
 * drives RateCtrl directly under a set clock and restarts between answer and question, so what it
 * reads back has come through the preferences. The dialog tests send pointer events or direct
 * calls to the view, then read the result from RateCtrl and from the list of opened addresses. The
 * last test plays whole matches and looks only at whether the dialog can be pressed on the title.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemClock.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatcher.h"
#include "gui/FlowClickFixture.h"
#include "gui/GameLinks.h"
#include "gui/rate/GUIRatePopupView.h"
#include "gui/rate/RateCtrl.h"
#include "gui/rate/StarRateEffect.h"
#include "match/HoltPlayManager.h"
#include "support/SceneFixture.h"

namespace {

using engine::SystemClock;
using QelStore::Rate::GUIRatePopupView;
using QelStore::Rate::RateCtrl;
using State = RateCtrl::RateState;
using namespace std::chrono_literals;

const engine::LocalDateTime kAnswered = SystemClock::FromCalendar(2026, 11, 20, 18, 30);

// Looks the instance up on each call, so a test that restarts the game does not go on using a
// reference from before the restart.
RateCtrl& Rate() { return *RateCtrl::Instance(); }

// Whether the dialog is offered again some time after an answer, the answer read back from the
// stored preferences by the next start of the game.
struct OfferCase {
  const char* name;
  State answer;
  int score;
  std::chrono::microseconds later;
  bool offered;
};

class RateOfferAfterAnswer : public testing_support::SceneFixture, public testing::WithParamInterface<OfferCase> {};

TEST_P(RateOfferAfterAnswer, IsOfferedOnlyOnceItsIntervalHasPassed) {
  const OfferCase c = GetParam();
  SystemClock::Set(kAnswered);
  EXPECT_TRUE(Rate().ShowRateDialog()) << "a fresh install offers it";
  Rate().SetState(c.answer, c.score);
  // Must come before Restart(), since the answer is read back from the stored preferences.
  engine::PlayerPrefs::Save();
  Restart();

  // Set again so that c.later counts from the very moment of the answer: the twelve-hour cases lie
  // one second apart, and time passed in the restart could tip the earlier one over.
  SystemClock::Set(kAnswered);
  EXPECT_EQ(Rate().data.State, c.answer);
  EXPECT_EQ(Rate().RateScore(), c.score);
  EXPECT_EQ(Rate().CountToShow(), 1);
  EXPECT_EQ(SystemClock::Parse(Rate().data.changedStateDateTime), kAnswered);
  SystemClock::Advance(c.later);
  EXPECT_EQ(Rate().ShowRateDialog(), c.offered);
  // The clock is shared by the whole process. The checks above are EXPECTs, so a failing one still
  // lets the test get here and release it.
  SystemClock::UseWallClock();
}

// The waits pin both edges: after "later", 43,199 seconds is too soon and 43,200 is enough; after
// a refusal, 364 days is too soon and 365 is enough. The names become part of the test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RateOfferAfterAnswer,
    testing::Values(OfferCase{"LaterJustBeforeTwelveHours", State::Unrated, 0, 12h - 1s, false},
                    OfferCase{"LaterAtTwelveHours", State::Unrated, 0, 12h, true},
                    OfferCase{"RatedLowNeverAgain", State::Rated, 2, 24h * 365 * 20, false},
                    OfferCase{"RatedHighNeverAgain", State::Rated, 5, 24h * 365 * 20, false},
                    OfferCase{"RefusedWithinTheYear", State::Refusal, 0, 24h * 364, false},
                    OfferCase{"RefusedAYearAgo", State::Refusal, 0, 24h * 365, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog of the game scene, pressed with the pointer.
class RateDialogTest : public testing_support::FlowClickFixture {
 protected:
  // Null once the dialog has closed, which the tests use as the sign of closing. StarAt() and
  // Lit() dereference it, so call them only while it is open.
  GUIRatePopupView* Dialog() { return scene().FindObjectOfType<GUIRatePopupView>(); }

  // Takes an index from 0 and returns the star's centre, halfway between two opposite corners:
  // corners at (100, 200) and (140, 240) give (120, 220). The layout is updated first so that the
  // corners are current.
  engine::Vector2 StarAt(int index) {
    engine::UpdateUiLayout(scene());
    engine::Vector3 corners[4];
    Dialog()->stars[static_cast<std::size_t>(index)]->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  void Pointer(const engine::InputEvent& e) {
    engine::Input::Queue(e);
    Frames(2);
  }
  int Lit() {
    int n = 0;
    for (const auto& star : Dialog()->stars) n += star->isActive ? 1 : 0;
    return n;
  }
  // Needs a state in which the dialog is due; after an answer, call ResetData() first.
  void Offer() {
    ASSERT_TRUE(Rate().ShowRateDialog());
    Frames(1);
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_EQ(Dialog()->stars.size(), 5u);
  }
};

TEST_F(RateDialogTest, StarsFollowAHeldPressAndTheReleaseRatesOnce) {
  StartGame("en", 3);
  Offer();
  EXPECT_EQ(Lit(), 1);
  // Passing over the stars without a press lights nothing more.
  Pointer(engine::InputEvent::MouseMove(StarAt(3)));
  Pointer(engine::InputEvent::MouseMove(StarAt(4)));
  EXPECT_EQ(Lit(), 1);
  // Pressed on the second, dragged to the fifth and released there.
  Pointer(engine::InputEvent::MouseMove(StarAt(1)));
  Pointer(engine::InputEvent::MouseDown(StarAt(1)));
  EXPECT_EQ(Lit(), 2);
  Pointer(engine::InputEvent::MouseMove(StarAt(3)));
  EXPECT_EQ(Lit(), 4);
  Pointer(engine::InputEvent::MouseMove(StarAt(4)));
  EXPECT_EQ(Dialog()->RateScore(), 5);
  Pointer(engine::InputEvent::MouseUp(StarAt(4)));
  EXPECT_EQ(Dialog(), nullptr) << "the release closes the dialog";
  // The list keeps growing through the test, so one entry here and two after the mail show that
  // each release opened exactly one address.
  ASSERT_EQ(engine::UrlOpener::Opened().size(), 1u);
  EXPECT_EQ(engine::UrlOpener::Opened().back(), GameLinks::Instance()->storePageAddress);
  EXPECT_EQ(Rate().data.State, State::Rated);
  EXPECT_EQ(Rate().RateScore(), 5);
  EXPECT_EQ(Rate().CountToShow(), 1);
  EXPECT_FALSE(Rate().ShowRateDialog());

  // Three stars ask for the feedback mail, to the settings' address, its texts encoded.
  Rate().ResetData();
  Offer();
  Pointer(engine::InputEvent::MouseMove(StarAt(2)));
  Pointer(engine::InputEvent::MouseDown(StarAt(2)));
  Pointer(engine::InputEvent::MouseUp(StarAt(2)));
  ASSERT_EQ(engine::UrlOpener::Opened().size(), 2u);
  const std::string mail = engine::UrlOpener::Opened().back();
  const std::string to = "mailto:" + GameLinks::Instance()->feedbackMailAddress + "?subject=Rimeholt%28";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // What stands between the encoded brackets, %28 and %29, is left unchecked.
  EXPECT_EQ(mail.rfind(to, 0), 0u) << mail;
  EXPECT_NE(mail.find("%29%20Feedback&body=Please%20tell%20us%20what%20you%20didn%27t%20like%3A%20"), std::string::npos)
      << mail;
  EXPECT_EQ(Rate().RateScore(), 3);
}

TEST_F(RateDialogTest, LaterPutsItOffAndTheClosingDialogTakesNoMoreStars) {
  StartGame("en", 3);
  Offer();
  Click("Rate Later Button");
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Rate().data.State, State::Unrated);
  EXPECT_EQ(Rate().CountToShow(), 1);
  EXPECT_FALSE(Rate().ShowRateDialog()) << "offered again at once after \"later\"";

  // A star press reaching the dialog in the frame it closes rates nothing.
  Rate().ResetData();
  Offer();
  // Held as a reference because the four calls below run with no frame between them, after the
  // first has already begun to close the dialog.
  GUIRatePopupView& dialog = *Dialog();
  dialog.PostponeToRate();
  dialog.OnPointerDownAtStar(4);
  dialog.OnPointerUpAtStar(4);
  dialog.PostponeToRate();
  EXPECT_EQ(Rate().data.State, State::Unrated);
  EXPECT_EQ(Rate().CountToShow(), 1) << "one answer recorded, not three";
  EXPECT_TRUE(engine::UrlOpener::Opened().empty());
}

// The game offers the dialog on the title after a won match, once three were played.
class RateOfferInPlayTest : public testing_support::FlowClickFixture {
 protected:
  // Plays one match from the title back to the title, so calls can follow one another as long as
  // no dialog covers the start button.
  void PlayMatch(bool win) {
    Click("Start Button");
    ASSERT_TRUE(RunUntil(GSC::Game, 30));
    HoltPlayManager& match = *HoltPlayManager::Instance();
    if (win) {
      // The loop below runs over a copy, so a change LosePlayer() makes to ActiveEnemies cannot
      // upset it.
      std::vector<HoldBigBallActor*> rivals;
      for (const auto& r : match.ActiveEnemies) rivals.push_back(r.get());
      for (HoldBigBallActor* r : rivals) match.LosePlayer(*r);
    } else {
      // Dropped into the dead area below the field.
      engine::GameObject* dead = engine::GameObject::Find("DeadArea");
      ASSERT_NE(dead, nullptr);
      match.Player()->transform().setPosition(dead->transform().position());
    }
    ASSERT_TRUE(RunUntil(GSC::Result, 5));
    // Tries the ad's close button first and Continue only when that could not be pressed. Gives up
    // after 600 rounds of three frames, and the check below then fails.
    for (int i = 0; i < 600 && GSC::NowStateIs(GSC::Result); ++i) {
      if (!debug::FlowDriver::PressButtonNamed("Ad Close Button")) debug::FlowDriver::PressButtonNamed("Continue Button");
      Frames(3);
    }
    ASSERT_TRUE(RunUntil(GSC::Title, 1));
    // The rank-up view over the title comes first; the dialog waits for it.
    for (int i = 0; i < 20; ++i) {
      // All twenty rounds run, ten seconds in total, even after the rank-up view is closed. That
      // also gives a dialog that should stay away the time to show itself.
      Seconds(0.5);
      if (Pressable("Rank Up Close Button")) Click("Rank Up Close Button");
    }
  }
  bool Offered() { return Pressable("Rate Later Button"); }
};

TEST_F(RateOfferInPlayTest, AfterAWonMatchOnceThreeWerePlayedAndNotAgainAfterLater) {
  StartGame("en", 3);
  struct Step {
    bool win;
    bool offered;
  };
  // Two wins too early, a third match lost, then the win that asks.
  const Step steps[] = {{true, false}, {true, false}, {false, false}, {true, true}};
  // Match three brings the count to three but is lost, so nothing is offered; match four is won
  // and asks. The reference points into the array, so its distance from the start plus one is the
  // match number.
  for (const Step& s : steps) {
    PlayMatch(s.win);
    EXPECT_EQ(Offered(), s.offered) << "after match " << (&s - steps + 1);
  }
  Click("Rate Later Button");
  PlayMatch(true);
  EXPECT_FALSE(Offered()) << "asked again within twelve hours";
}

}  // namespace

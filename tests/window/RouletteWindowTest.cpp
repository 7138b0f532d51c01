#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "content/GameScene.h"
#include "debug/FlowDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Text.h"
#include "gui/GUISpiner.h"
#include "gui/rate/GUIRatePopupView.h"
#include "gui/rate/RateCtrl.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "support/SceneFixture.h"
#include "window/OffscreenScreen.h"

namespace {

using GSC = GameStateController;
using engine::AdsSdk;

// The roulette after a won match and the rate dialog, drawn as the window draws them: the wheel
// at rest, turning, the reward shown, then the dialog over the title.
class RouletteWindowTest : public testing_support::DrawnSceneTest<testing_support::SceneFixture> {
 protected:
  bool RunUntil(const GSC::State& state, double seconds) {
    const double end = engine::Time::time() + seconds;
    while (!GSC::NowStateIs(state)) {
      if (engine::Time::time() > end) return false;
      Frames(1);
    }
    return true;
  }
  // Presses the button until `done` says the press landed (a button popping in may still be too
  // small to hit), within `seconds`.
  template <class Done>
  bool PressUntil(const char* button, Done done, double seconds) {
    const double end = engine::Time::time() + seconds;
    while (!done()) {
      if (engine::Time::time() > end) return false;
      if (engine::Input::PendingCount() == 0) debug::FlowDriver::PressButtonNamed(button);
      Frames(1);
    }
    return true;
  }
  static auto In(const GSC::State& state) {
    return [&state] { return GSC::NowStateIs(state); };
  }
  static bool NoAd() { return !AdsSdk::FullScreenAdOnScreen().has_value(); }

  // The label's text is drawn: taking it away changes the pixels where it stands, or within
  // `region` (upright, around a label that is turned).
  void ExpectText(engine::Text& label, const gfx::Image& shown, const engine::GameObject* region = nullptr) {
    SCOPED_TRACE(label.gameObject().name() + ": " + label.text);
    ASSERT_FALSE(label.text.empty());
    EXPECT_EQ(label.layout().missingGlyphs, 0);
    const std::string text = std::exchange(label.text, std::string());
    gfx::Image blank = Render();
    label.text = text;
    EXPECT_GE(testing_support::OffscreenScreen::ChangedPixels(region ? *region : label.gameObject(), shown, blank, 48), 30);
  }

  // A fresh game in `language`, started from the title and won at once: ends on the result.
  void WinAMatchIn(const char* language) {
    engine::DeviceLanguage::Set(language);
    engine::Screen::SetSize(testing_support::OffscreenScreen::kWidth, testing_support::OffscreenScreen::kHeight);
    content::BuildGameScene(scene(), content::GameSceneOptions{});
    engine::Input::Install(scene());
    ASSERT_TRUE(RunUntil(GSC::Title, 3.0));
    Seconds(1.0);
    ASSERT_TRUE(PressUntil("Start Button", In(GSC::Matching), 2));
    ASSERT_TRUE(RunUntil(GSC::Game, 30.0));
    HoltPlayManager* match = HoltPlayManager::Instance();
    const auto rivals = match->ActiveEnemies;
    for (const auto& rival : rivals)
      if (rival) match->LosePlayer(*rival);
    ASSERT_TRUE(RunUntil(GSC::Result, 5.0));
  }

  void Save(const gfx::Image& image, const std::string& name) {
    testing_support::OffscreenScreen::Keep(image, "RIMEHOLT_SCREENSHOT_DIR", name);
  }
};

// Without any video, a press of the spin button leaves the wheel still, brings the way out and
// says why, in a script of letters and in one of signs.
TEST_F(RouletteWindowTest, WithoutVideoTheWheelStaysAndDoneShows) {
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    Restart();
    AdsSdk::SetBehaviour(engine::AdsBehaviour::NoFill);
    ASSERT_NO_FATAL_FAILURE(WinAMatchIn(language));
    ASSERT_TRUE(PressUntil("Roulette Button", In(GSC::GUISpiner), 5));
    Seconds(GUISpiner::kStartButtonDelay + GUISpiner::kStartButtonRiseSeconds + 0.2);
    const gfx::Image before = Render();
    ASSERT_TRUE(debug::FlowDriver::PressButtonNamed("Spin Button"));
    Seconds(GUISpiner::kButtonPopSeconds + 0.3);
    const gfx::Image after = Render();
    Save(after, std::string("roulette-novideo-") + language);
    engine::GameObject* done = engine::GameObject::Find("Roulette End Button");
    ASSERT_NE(done, nullptr);
    EXPECT_GT(testing_support::OffscreenScreen::ChangedPixels(*done, before, after, 48), 2000) << "Done did not show";
    const GUISpiner& spiner = *scene().FindObjectOfType<GUISpiner>();
    // A turning wheel changes most of it; falling confetti, a few pixels.
    EXPECT_LT(testing_support::OffscreenScreen::ChangedPixels(spiner.rouletteRotaterBase->parent()->gameObject(), before,
                                                              after, 48),
              500)
        << "the wheel moved";
    ASSERT_TRUE(spiner.NoVideoNotice && spiner.NoVideoNotice->activeInHierarchy()) << "nothing says why";
    auto lines = spiner.NoVideoNotice->GetComponentsInChildren<engine::Text>();
    ASSERT_EQ(lines.size(), 1u);
    ExpectText(*lines.front(), after);
  }
}

TEST_F(RouletteWindowTest, WheelSpinRewardAndRateDialogShowTheirTexts) {
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    Restart();
    ASSERT_NO_FATAL_FAILURE(WinAMatchIn(language));
    const std::string tag = std::string("-") + language;
    Seconds(0.3);
    ASSERT_TRUE(PressUntil("Ad Close Button", NoAd, 2));
    ASSERT_TRUE(PressUntil("Roulette Button", In(GSC::GUISpiner), 5));
    GUISpiner& spiner = *scene().FindObjectOfType<GUISpiner>();
    // The wheel's frame, which stays upright while the wheel in it turns.
    const engine::GameObject& wheel = spiner.rouletteRotaterBase->parent()->gameObject();

    // At rest, the start button risen under the wheel.
    Seconds(GUISpiner::kStartButtonDelay + GUISpiner::kStartButtonRiseSeconds + 0.2);
    gfx::Image rest = Render();
    Save(rest, "roulette-rest" + tag);
    for (engine::Transform* child : spiner.rouletteRotaterBase->children()) {
      if (auto* part = child->GetComponent<GUISpinnerPart>()) {
        ExpectText(*part->message, rest, &wheel);
        ExpectText(*part->subText, rest, &wheel);
      }
    }

    // Paid with a video watched to its end; two seconds into the turn the wheel has moved.
    ASSERT_TRUE(PressUntil("Spin Button", [] { return !NoAd(); }, 1));
    Seconds(AdsSdk::RewardedSeconds + 0.1);
    ASSERT_TRUE(PressUntil("Ad Close Button", NoAd, 1));
    Seconds(2.0);
    ASSERT_TRUE(spiner.IsSpinning());
    gfx::Image turning = Render();
    Save(turning, "roulette-spin" + tag);
    EXPECT_GT(testing_support::OffscreenScreen::ChangedPixels(wheel, rest, turning, 48), 10000);

    // Stopped, the reward shown with the way on and out.
    Seconds(GUISpiner::kSpeedUpSeconds + GUISpiner::kSlowDownSeconds - 2.0 + GUISpiner::kReSpinDelay +
            GUISpiner::kEndDelay + GUISpiner::kButtonPopSeconds + 0.2);
    ASSERT_FALSE(spiner.IsSpinning());
    gfx::Image reward = Render();
    Save(reward, "roulette-reward" + tag);
    ExpectText(*spiner.RewardViewName, reward);

    // Back on the title, the rate dialog offered over it.
    ASSERT_TRUE(PressUntil("Roulette End Button", In(GSC::Title), 1));
    Seconds(2.5);
    if (debug::FlowDriver::PressButtonNamed("Rank Up Close Button")) Seconds(1.0);
    // One match is too few for the game to ask by itself.
    ASSERT_EQ(scene().FindObjectOfType<QelStore::Rate::GUIRatePopupView>(), nullptr);
    ASSERT_TRUE(QelStore::Rate::RateCtrl::Instance()->ShowRateDialog());
    Seconds(0.5);
    gfx::Image rate = Render();
    Save(rate, "rate-dialog" + tag);
    auto* dialog = scene().FindObjectOfType<QelStore::Rate::GUIRatePopupView>();
    ASSERT_NE(dialog, nullptr);
    ExpectText(*dialog->titleLabel, rate);
  }
}

}  // namespace

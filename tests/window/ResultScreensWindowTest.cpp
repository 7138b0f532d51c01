#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "content/GameScene.h"
#include "debug/FlowDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/GUIGameResult.h"
#include "gui/GUIRankUpView.h"
#include "gui/InGameGUI.h"
#include "gui/PlayNameAnchorLabel.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "support/SceneFixture.h"
#include "window/OffscreenScreen.h"

namespace {

using GSC = GameStateController;
constexpr int kWidth = testing_support::OffscreenScreen::kWidth;
constexpr int kHeight = testing_support::OffscreenScreen::kHeight;

// The game drawn as the window draws it, off screen, through a won match: the HUD in play, the
// victory overlay, the result and the rank-up view over the next title. The match is won at
// once by taking every rival out through the match manager, the quick way to the screens after
// it.
class ResultScreensWindowTest : public testing_support::DrawnSceneTest<testing_support::SceneFixture> {
 protected:
  void StartGame(const std::string& language) {
    engine::DeviceLanguage::Set(language);
    engine::Screen::SetSize(kWidth, kHeight);
    content::BuildGameScene(scene(), content::GameSceneOptions{});
    engine::Input::Install(scene());
    ASSERT_TRUE(RunUntil(GSC::Title, 3.0));
    Seconds(0.5);
  }

  bool RunUntil(const GSC::State& state, double seconds) {
    const double end = engine::Time::time() + seconds;
    while (!GSC::NowStateIs(state)) {
      if (engine::Time::time() > end) return false;
      Frames(1);
    }
    return true;
  }

  void Press(const char* button) {
    ASSERT_TRUE(debug::FlowDriver::PressButtonNamed(button)) << button;
    Frames(3);
  }

  // Pixels inside the label's rectangle that changed when its text was taken away, and its
  // missing glyphs.
  void ExpectText(engine::Text& label, const gfx::Image& shown) {
    SCOPED_TRACE(label.gameObject().name() + ": " + label.text);
    ASSERT_FALSE(label.text.empty());
    EXPECT_EQ(label.layout().missingGlyphs, 0);
    const std::string text = std::exchange(label.text, std::string());
    gfx::Image blank = Render();
    label.text = text;
    EXPECT_GE(testing_support::OffscreenScreen::ChangedPixels(label.gameObject(), shown, blank, 48), 30);
  }

  void Save(const gfx::Image& image, const std::string& name) {
    testing_support::OffscreenScreen::Keep(image, "RIMEHOLT_SCREENSHOT_DIR", name);
  }

  static engine::Text* Named(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<engine::Text>() : nullptr;
  }

};

TEST_F(ResultScreensWindowTest, EachScreenAfterTheTitleShowsItsTextInEveryScript) {
  for (const char* language : {"en", "zh", "ja", "ko"}) {
    SCOPED_TRACE(language);
    Restart();
    StartGame(language);
    Press("Start Button");
    ASSERT_TRUE(RunUntil(GSC::Game, 30.0));
    Seconds(1.5);
    const std::string tag = std::string("-") + language;

    // In play: the kill counter and the name labels.
    gfx::Image hud = Render();
    Save(hud, "hud" + tag);
    ASSERT_NE(InGameGUI::Instance()->killCountText.get(), nullptr);
    ExpectText(*InGameGUI::Instance()->killCountText, hud);
    // The names over the fighters in view (the rivals bear names of every script).
    int named = 0;
    for (const auto& label : InGameGUI::Instance()->enemyNameList) {
      const engine::Vector3 at = label->transform().position();
      if (!label->text || at.x < 0 || at.x > engine::Screen::width() || at.y < 0 || at.y > engine::Screen::height()) continue;
      // A label fading out (or back in) where it would cover another one is not to be read.
      if (auto* group = label->GetComponent<engine::CanvasGroup>(); group && group->alpha < 0.99f) continue;
      ExpectText(*label->text, hud);
      ++named;
    }
    EXPECT_GE(named, 3);

    // Won: every rival out at once.
    HoltPlayManager* match = HoltPlayManager::Instance();
    const auto rivals = match->ActiveEnemies;
    for (const auto& rival : rivals)
      if (rival) match->LosePlayer(*rival);
    ASSERT_TRUE(RunUntil(GSC::Success, 1.0));
    Seconds(0.6);
    gfx::Image victory = Render();
    Save(victory, "victory" + tag);
    engine::GameObject* header = engine::GameObject::Find("Header");
    ASSERT_NE(header, nullptr);
    ExpectText(*header->GetComponentInChildren<engine::Text>(), victory);

    ASSERT_TRUE(RunUntil(GSC::Result, 3.5));
    // The end-of-game interstitial comes up over the result first.
    Seconds(0.3);
    Press("Ad Close Button");
    Seconds(2.0);
    gfx::Image result = Render();
    Save(result, "result" + tag);
    auto* screen = engine::Scene::Active()->FindObjectOfType<GUIGameResult>();
    ASSERT_NE(screen, nullptr);
    ExpectText(*screen->OrderHeaderText, result);
    ExpectText(*screen->KillCount, result);
    ExpectText(*screen->ExpText, result);

    // Back to the title, where the rank the win bought is shown.
    Press("Continue Button");
    ASSERT_TRUE(RunUntil(GSC::Title, 1.0));
    Seconds(2.5);
    gfx::Image rankUp = Render();
    Save(rankUp, "rankup" + tag);
    ASSERT_NE(GUIRankUpView::Instance()->rankNameText.get(), nullptr);
    ExpectText(*GUIRankUpView::Instance()->rankNameText, rankUp);
    ASSERT_NE(Named("Rank Name"), nullptr);
  }
}

}  // namespace

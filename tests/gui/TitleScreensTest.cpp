#include <gtest/gtest.h>

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModelView.h"
#include "gui/FlowClickFixture.h"
#include "gui/GUIBtnEffectToggle.h"
#include "gui/GUIBtnSettings.h"
#include "gui/GUICountDown.h"
#include "gui/GUIHomeTitle.h"
#include "gui/GUIRivalMatch.h"
#include "gui/GameLinks.h"
#include "gui/TabButtonActor.h"
#include "match/HoltPlayManager.h"
#include "match/InitConfigManager.h"
#include "engine/render/Renderers.h"
#include "ucenter/AminalSkinManager.h"
#include "ucenter/SkinModel.h"

namespace {

using engine::AdsSdk;
using GSC = GameStateController;

class TitleScreensTest : public testing_support::FlowClickFixture {
 protected:
  float RateAlpha() {
    auto* image = engine::GameObject::Find(GUIHomeTitle::RateButtonName)->GetComponent<engine::Image>();
    return image->color.a;
  }
  HoldBigBallActor& Player() { return *HoltPlayManager::Instance()->Player(); }
  static float Drop(GUIHomeTitle& title) {
    return title.ExtendLifeViewer->GetComponent<engine::RectTransform>()->anchoredPosition().y;
  }
};

TEST_F(TitleScreensTest, TheRateButtonOpensTheStorePageOnceAndFadesForGood) {
  StartGame();
  EXPECT_FLOAT_EQ(RateAlpha(), 1.0f);
  Click(GUIHomeTitle::RateButtonName);
  ASSERT_EQ(engine::UrlOpener::Opened().size(), 1u);
  EXPECT_EQ(engine::UrlOpener::Opened()[0], GameLinks::Instance()->storePageAddress);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GUIHomeTitle::RatedKey), 1);
  EXPECT_FLOAT_EQ(RateAlpha(), GUIHomeTitle::JustRatedAlpha);
  Click(GUIHomeTitle::RateButtonName);
  EXPECT_EQ(engine::UrlOpener::Opened().size(), 1u);
  EXPECT_FLOAT_EQ(RateAlpha(), GUIHomeTitle::RatedAlpha);
  // The next start of the game shows it faded at once.
  engine::PlayerPrefs::Save();
  Restart();
  StartGame();
  EXPECT_FLOAT_EQ(RateAlpha(), GUIHomeTitle::RatedAlpha);
  EXPECT_TRUE(engine::UrlOpener::Opened().empty());
}

TEST_F(TitleScreensTest, SettingsPanelSwitchesVibrationAndPicksTheQualityTab) {
  StartGame();
  Click("Settings Button");
  ASSERT_TRUE(GSC::NowStateIs(GSC::GUIBtnSettings));
  auto* settings = scene().FindObjectOfType<GUIBtnSettings>();
  ASSERT_TRUE(settings->panel->activeInHierarchy());
  InitConfigManager& config = *InitConfigManager::Instance();
  GUIBtnEffectToggle& vibration = *settings->VibrationButton;
  const bool first = config.RPEnableVibration.Value();
  // Pressed twice: back where it began, the contents and colours following each press.
  for (bool expected : {!first, first}) {
    Click("Vibration Button");
    EXPECT_EQ(config.RPEnableVibration.Value(), expected);
    EXPECT_EQ(vibration.ContentsOfOn->activeSelf(), expected);
    EXPECT_EQ(vibration.ContentsOfOff->activeSelf(), !expected);
    EXPECT_EQ(vibration.Cap->color, expected ? vibration.OnColorCap : vibration.OffColorCap);
    EXPECT_EQ(vibration.Base->color, expected ? vibration.OnColorBase : vibration.OffColorBase);
  }
  Click("Quality 2");
  EXPECT_EQ(config.RPRenderQuality.Value(), 2);
  const auto& tabs = settings->QualityTab->buttons;
  ASSERT_EQ(tabs.size(), 3u);
  for (std::size_t k = 0; k < tabs.size(); ++k) EXPECT_EQ(tabs[k]->shownOn(), k == 2) << "tab " << k;
  // Escape is the back key.
  engine::Input::Queue(engine::InputEvent::KeyDown(engine::KeyCode::Escape));
  Frames(2);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Title));
  EXPECT_FALSE(settings->panel->activeInHierarchy());
}

TEST_F(TitleScreensTest, TheSpareLifeIsPaidOnlyByAVideoWatchedToItsEnd) {
  StartGame();
  ASSERT_TRUE(AdsSdk::ViewerPresent());
  Seconds(1);  // the title asked for a video; it has loaded
  GUIHomeTitle& title = *GUIHomeTitle::Instance();
  // Closed early: nothing, and the offer stays.
  Click("Spare Life Button");
  ASSERT_EQ(AdsSdk::FullScreenAdOnScreen(), engine::AdFormat::Rewarded);
  Seconds(AdsSdk::RewardedSeconds / 2);
  Click("Ad Close Button");
  EXPECT_EQ(Player().LifeCount, 0);
  EXPECT_TRUE(title.PreviousRewardButton->gameObject().activeSelf());
  // No video ready (the shown one is not reloaded here): nothing either.
  Click("Spare Life Button");
  EXPECT_FALSE(AdsSdk::FullScreenAdOnScreen().has_value());
  EXPECT_EQ(Player().LifeCount, 0);
  // The next title asks for one; watched to the end it pays one life and the offer goes.
  Click("Settings Button");
  Click("Back Button");
  Seconds(1);
  Click("Spare Life Button");
  Seconds(AdsSdk::RewardedSeconds + 0.1);
  EXPECT_EQ(Player().LifeCount, 1);
  Click("Ad Close Button");
  EXPECT_FALSE(title.PreviousRewardButton->gameObject().activeSelf());
  EXPECT_TRUE(title.ExtendLifeViewer->activeSelf());
  // Each return to the title drops the marker in again from above its place.
  Seconds(GUIHomeTitle::DropSeconds + 0.1);
  const float rest = Drop(title);
  Click("Settings Button");
  Click("Back Button");
  EXPECT_GT(Drop(title), rest + title.dropHeight / 2);
  Seconds(GUIHomeTitle::DropSeconds + 0.1);
  EXPECT_NEAR(Drop(title), rest, 0.5f);
}

TEST_F(TitleScreensTest, NameTypedOnTheTitleIsTheFightersAndIsKept) {
  StartGame();
  Click("Name Field");
  engine::Input::Queue(engine::InputEvent::TextInput("Frosty"));
  engine::Input::Queue(engine::InputEvent::KeyDown(engine::KeyCode::Return));
  Frames(3);
  EXPECT_EQ(Player().PlayerName, "Frosty");
  Restart();
  StartGame();
  EXPECT_EQ(Player().PlayerName, "Frosty");
}

TEST_F(TitleScreensTest, OnlySimplifiedChineseShowsTheChineseLogo) {
  struct Case {
    const char* device;
    bool chinese;
  };
  for (const Case& c : {Case{"zh-CN", true}, Case{"zh-TW", false}, Case{"ja", false}, Case{"ko", false}, Case{"en", false}}) {
    SCOPED_TRACE(c.device);
    Restart();
    StartGame(c.device);
    GUIHomeTitle& title = *GUIHomeTitle::Instance();
    ASSERT_TRUE(title.LogoChinese && title.LogoDisplay && title.LogoDisplay->sprite);
    EXPECT_EQ(title.LogoDisplay->sprite == title.LogoChinese, c.chinese);
    // Two pictures: every other language keeps the Latin logo of the scene.
    EXPECT_NE(title.LogoChinese->name, "logo");
    if (!c.chinese) {
      EXPECT_EQ(title.LogoDisplay->sprite->name, "logo");
    }
  }
}

// What the 3D pass would draw of the fighters (of `only` when given), and of the pedestal's
// model.
int DrawnFighterParts(engine::Scene& scene, const HoldBigBallActor* only = nullptr) {
  int n = 0;
  for (engine::MeshRenderer* r : scene.FindObjectsOfType<engine::MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || r->gameObject().layer() == engine::UiModelView::kUiLayer) continue;
    const HoldBigBallActor* fighter = r->gameObject().GetComponentInParent<HoldBigBallActor>();
    if (fighter && (!only || fighter == only)) ++n;
  }
  return n;
}
int DrawnPedestalParts() {
  int n = 0;
  for (engine::MeshRenderer* r : AminalSkinManager::Instance()->TitleSkinViewer->gameObject().GetComponentsInChildren<engine::MeshRenderer>())
    if (r->isActiveAndEnabled()) ++n;
  return n;
}

TEST_F(TitleScreensTest, TheTitleShowsThePedestalsCharacterAloneAndTheFighterFromTheCountdownOn) {
  StartGame();
  Seconds(1.5);  // the pedestal's model has popped up
  EXPECT_GT(DrawnPedestalParts(), 0);
  EXPECT_EQ(DrawnFighterParts(scene()), 0) << "the player's fighter stands in the title's picture";
  // A skin put on while the title shows stays out of the picture as well.
  AminalSkinManager& skins = *AminalSkinManager::Instance();
  SkinModel* other = skins.GetSkin(1, 0);
  ASSERT_NE(other, nullptr);
  skins.ChangeSkin(*other, engine::Color::white());
  Frames(1);
  EXPECT_EQ(DrawnFighterParts(scene()), 0);
  Click("Start Button");
  ASSERT_TRUE(RunUntil(GSC::CountDown, 20));
  Frames(1);
  const int inPlay = DrawnFighterParts(scene(), &Player());
  EXPECT_GT(inPlay, 0);
  // Won and back on the title: hidden again, and shown again at the next countdown.
  ASSERT_TRUE(RunUntil(GSC::Game, 5));
  HoltPlayManager& match = *HoltPlayManager::Instance();
  std::vector<HoldBigBallActor*> rivals;
  for (const auto& r : match.ActiveEnemies) rivals.push_back(r.get());
  for (HoldBigBallActor* rival : rivals) match.LosePlayer(*rival);
  ASSERT_TRUE(RunUntil(GSC::Result, 5));
  for (int i = 0; i < 600 && !GSC::NowStateIs(GSC::Title); ++i) {
    if (!debug::FlowDriver::PressButtonNamed("Ad Close Button")) debug::FlowDriver::PressButtonNamed("Continue Button");
    Frames(3);
  }
  ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  Frames(1);
  EXPECT_EQ(DrawnFighterParts(scene()), 0);
  Seconds(3);
  for (const char* close : {"Rank Up Close Button", "Rate Later Button"}) {
    if (Pressable(close)) Click(close);
    Seconds(1);
  }
  EXPECT_EQ(DrawnFighterParts(scene()), 0);
  Click("Start Button");
  ASSERT_TRUE(RunUntil(GSC::CountDown, 20));
  Frames(1);
  EXPECT_EQ(DrawnFighterParts(scene(), &Player()), inPlay);
}

class MatchingScreenTest : public testing_support::FlowClickFixture {};

TEST_F(MatchingScreenTest, OneSlotPerFighterThePlayersFirstThenCountdownAfterTheLast) {
  StartGame("en", 1);
  auto& matching = *scene().FindObjectOfType<GUIRivalMatch>();
  ASSERT_EQ(matching.matchingPlayerUIs.size(), 2u);
  Click("Start Button");
  ASSERT_TRUE(GSC::NowStateIs(GSC::Matching));
  // Two frames on the slots are filled and the reveal starts: the player's slot at once.
  Frames(3);
  const double revealStart = engine::Time::time();
  EXPECT_TRUE(matching.matchingPlayerUIs[0]->gameObject().activeSelf());
  EXPECT_NE(matching.joinedPlayerNames[0]->text.find("joined"), std::string::npos);
  EXPECT_EQ(matching.joinedPlayerNames[0]->text.rfind(HoltPlayManager::Instance()->Player()->PlayerName, 0), 0u);
  auto* view = matching.matchingPlayerUIs[0]->gameObject().GetComponentInChildren<engine::UiModelView>(true);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->target);
  ASSERT_TRUE(RunUntil(GSC::CountDown, 5));
  const double waited = engine::Time::time() - revealStart;
  EXPECT_GE(waited, GUIRivalMatch::AfterLastSeconds + 0.01 - 0.05);
  EXPECT_LE(waited, GUIRivalMatch::AfterLastSeconds + 1.41 + 0.05);
  EXPECT_FALSE(matching.panel->activeSelf());
  EXPECT_FALSE(view->target);  // the look-alikes go with the screen
}

TEST_F(MatchingScreenTest, SwitchedOffTheMatchingPassesStraightToTheCountdown) {
  StartGame();
  InitConfigManager::Instance()->enableMatchingUI = false;
  Click("Start Button");
  EXPECT_TRUE(GSC::NowStateIs(GSC::CountDown));
  auto& matching = *scene().FindObjectOfType<GUIRivalMatch>();
  EXPECT_FALSE(matching.panel->activeSelf());
  EXPECT_EQ(matching.joinedIndex, 0);
  for (auto& slot : matching.matchingPlayerUIs) EXPECT_FALSE(slot->gameObject().activeSelf());
}

TEST_F(MatchingScreenTest, FromTitleToGameByClicksWithReadyThenGoSigns) {
  StartGame("ja");
  Click("Start Button");
  ASSERT_TRUE(RunUntil(GSC::CountDown, 20));
  auto& countdown = *scene().FindObjectOfType<GUICountDown>();
  EXPECT_TRUE(countdown.panel->activeSelf());
  EXPECT_TRUE(countdown.ReadyText->gameObject().activeSelf());
  EXPECT_FALSE(countdown.GoText->gameObject().activeSelf());
  const double countdownStart = engine::Time::time();
  Seconds(1.5);
  EXPECT_TRUE(countdown.ReadyText->gameObject().activeSelf());  // hidden only when the match starts
  ASSERT_TRUE(RunUntil(GSC::Game, 1));
  EXPECT_NEAR(engine::Time::time() - countdownStart, GUICountDown::CountDownSeconds, 0.05);
  EXPECT_FALSE(countdown.ReadyText->gameObject().activeSelf());
  EXPECT_TRUE(countdown.GoText->gameObject().activeSelf());
  Seconds(GUICountDown::GoShownSeconds - 0.1);
  EXPECT_TRUE(countdown.panel->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(countdown.GoText->gameObject().activeSelf());
  EXPECT_FALSE(countdown.panel->activeSelf());
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatcher.h"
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
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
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
  EXPECT_FALSE(title.NoVideoNotice->activeSelf());
  Click("Spare Life Button");
  EXPECT_FALSE(AdsSdk::FullScreenAdOnScreen().has_value());
  EXPECT_EQ(Player().LifeCount, 0);
  EXPECT_TRUE(title.NoVideoNotice->activeInHierarchy()) << "the press found no video and says so";
  Seconds(GUIHomeTitle::NoVideoNoticeSeconds + 0.1);
  EXPECT_FALSE(title.NoVideoNotice->activeSelf());
  // The next title asks for one; watched to the end it pays one life and the offer goes.
  Click("Settings Button");
  Click("Back Button");
  Seconds(1);
  Click("Spare Life Button");
  Seconds(AdsSdk::RewardedSeconds + 0.1);
  EXPECT_EQ(Player().LifeCount, 1);
  Click("Ad Close Button");
  EXPECT_FALSE(title.PreviousRewardButton->gameObject().activeSelf());
  for (engine::Text* label : engine::GameObject::Find("Title Canvas")->GetComponentsInChildren<engine::Text>()) {
    EXPECT_FALSE(label->gameObject().activeInHierarchy() && label->text == "Extra life") << "the offer's caption stayed";
  }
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
  SkinModel* other = skins.GetSkin(1, 0).get();
  ASSERT_NE(other, nullptr);
  skins.ChangeSkin(*other, engine::Color::white());
  Frames(1);
  EXPECT_EQ(DrawnFighterParts(scene()), 0);
  // Nor does the pedestal show through the skin screen behind its own models.
  Click("Skin Button");
  ASSERT_TRUE(GSC::NowStateIs(GSC::SkinUI));
  Seconds(1);
  EXPECT_EQ(DrawnPedestalParts(), 0);
  EXPECT_EQ(DrawnFighterParts(scene()), 0);
  Click("Skin Back Button");
  ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  Seconds(1);  // the skin screen has gone
  EXPECT_GT(DrawnPedestalParts(), 0);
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

// Screen rectangles, pixels from the lower left.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(float x, float y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x0 << ", " << b.y0 << ") - (" << b.x1 << ", " << b.y1 << ")";
}

// Where the pedestal and each part of the character on it stand on screen, seen through the
// main camera: the bounds of each shape (of its rims, for a round one).
std::vector<Box> PedestalOnScreen() {
  std::vector<Box> parts;
  const engine::Camera* camera = engine::Camera::main();
  engine::GameObject& pedestal = AminalSkinManager::Instance()->TitleSkinViewer->parent()->gameObject();
  for (engine::MeshRenderer* r : pedestal.GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Mesh& mesh = *r->mesh;
    const bool round = mesh.shape != engine::Mesh::Shape::Box && mesh.shape != engine::Mesh::Shape::Plane;
    const bool tall = mesh.shape == engine::Mesh::Shape::Capsule || mesh.shape == engine::Mesh::Shape::Cylinder;
    const engine::Vector3 half{mesh.size.x * 0.5f, mesh.size.y * (tall ? 1.0f : 0.5f), mesh.size.z * 0.5f};
    Box box;
    const int steps = round ? 24 : 4;
    for (int i = 0; i < steps; ++i) {
      const float a = (static_cast<float>(i) + 0.5f) * 6.2831853f / static_cast<float>(steps);
      // A square's corners, or points round a rim.
      const float cx = round ? std::cos(a) : (std::cos(a) > 0 ? 1.0f : -1.0f);
      const float cz = round ? std::sin(a) : (std::sin(a) > 0 ? 1.0f : -1.0f);
      for (float cy : {-1.0f, 1.0f}) {
        const engine::Vector3 local{mesh.center.x + half.x * cx, mesh.center.y + half.y * cy, mesh.center.z + half.z * cz};
        const engine::Vector3 at = camera->WorldToScreenPoint(r->transform().TransformPoint(local));
        box.Add(at.x, at.y);
      }
    }
    parts.push_back(box);
  }
  return parts;
}

Box OnScreen(const engine::RectTransform& rect) {
  engine::Vector3 corners[4];
  rect.GetWorldCorners(corners);
  Box box;
  for (const engine::Vector3& c : corners) box.Add(c.x, c.y);
  return box;
}

TEST_F(TitleScreensTest, EveryCharacterOnThePedestalStandsClearOfTheTitlesPicturesTextsAndButtons) {
  struct Case {
    int width, height;
  };
  // Portrait, a window a little wider than it (the screens' column fills most of it),
  // landscape.
  for (const Case& c : {Case{1080, 1920}, Case{1080, 1350}, Case{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Restart();
    StartGame();
    engine::Screen::SetSize(c.width, c.height);
    std::vector<engine::RectTransform*> shown;
    for (auto* rect : engine::GameObject::Find("Title Canvas")->GetComponentsInChildren<engine::RectTransform>()) {
      const bool drawn = rect->GetComponent<engine::Image>() || rect->GetComponent<engine::Text>();
      if (drawn && rect->gameObject().name() != "Blind" && rect->gameObject().name() != "Rays") shown.push_back(rect);
    }
    shown.push_back(engine::GameObject::Find("Rank Gauge")->GetComponent<engine::RectTransform>());
    ASSERT_GT(shown.size(), 20u);
    AminalSkinManager& skins = *AminalSkinManager::Instance();
    for (int character = 0; character < static_cast<int>(skins.skinTemplates.size()); ++character) {
      SCOPED_TRACE(skins.skinTemplates[static_cast<std::size_t>(character)].name());
      SkinModel* model = skins.GetSkin(character, 0).get();
      ASSERT_NE(model, nullptr);
      skins.ChangeSkin(*model, engine::Color::white());
      Seconds(2);  // the character has popped up on the pedestal
      engine::UpdateUiLayout(scene());
      const std::vector<Box> pedestal = PedestalOnScreen();
      ASSERT_GT(pedestal.size(), 1u);
      Box whole;
      for (const Box& part : pedestal) {
        whole.Add(part.x0, part.y0);
        whole.Add(part.x1, part.y1);
      }
      // Wholly in the picture, and big enough to see.
      EXPECT_GE(whole.x0, 0);
      EXPECT_LE(whole.x1, c.width);
      EXPECT_GT(whole.y1 - whole.y0, 0.2f * c.height) << "too small to see";
      for (engine::RectTransform* rect : shown) {
        for (const Box& part : pedestal) {
          EXPECT_FALSE(OnScreen(*rect).Meets(part))
              << rect->gameObject().name() << " " << OnScreen(*rect) << " over the pedestal's " << part;
        }
      }
    }
  }
}

TEST_F(TitleScreensTest, WithACutOutEveryButtonAndTextOfTheTitleStaysInsideTheSafeArea) {
  struct Case {
    const char* what;
    int width, height;
    int top, bottom, left, right;  // pixels cut from each edge
  };
  const Case cases[] = {
      {"portrait, notch and home bar", 1080, 1920, 180, 120, 0, 0},
      {"portrait, rounded corners each side", 1080, 1920, 60, 60, 90, 90},
      {"wider window, notch only", 1080, 1350, 150, 0, 0, 0},
      {"landscape, cut-out at the left", 1920, 1080, 0, 60, 160, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    StartGame();
    engine::Screen::SetSize(c.width, c.height);
    const engine::Rect safe{static_cast<float>(c.left), static_cast<float>(c.bottom),
                            static_cast<float>(c.width - c.left - c.right), static_cast<float>(c.height - c.top - c.bottom)};
    engine::Screen::SetSafeArea(safe);
    Frames(2);
    engine::UpdateUiLayout(scene());
    std::vector<engine::RectTransform*> controls;
    for (const char* canvas : {"Title Canvas", "Rank Gauge Canvas"}) {
      for (auto* rect : engine::GameObject::Find(canvas)->GetComponentsInChildren<engine::RectTransform>()) {
        if (rect->GetComponent<engine::Text>() || rect->GetComponent<engine::Selectable>()) controls.push_back(rect);
      }
    }
    ASSERT_GE(controls.size(), 10u);
    for (engine::RectTransform* rect : controls) {
      const Box box = OnScreen(*rect);
      const bool inside = box.x0 >= safe.x - 0.5f && box.x1 <= safe.x + safe.width + 0.5f && box.y0 >= safe.y - 0.5f &&
                          box.y1 <= safe.y + safe.height + 0.5f;
      EXPECT_TRUE(inside) << rect->gameObject().name() << " " << box << " outside the safe area";
    }
  }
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

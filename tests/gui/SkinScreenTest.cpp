#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "combat/fighter/HoldBigBallActor.h"
#include "debug/FlowDriver.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModelView.h"
#include "gui/FlowClickFixture.h"
#include "gui/GUIHomeTitle.h"
#include "gui/GUISkin.h"
#include "gui/GUISnapScroll.h"
#include "gui/IconNotificationAnimation.h"
#include "gui/UIPopupAchieve.h"
#include "match/HoltPlayManager.h"
#include "progress/PhysiqueAchieve.h"
#include "support/SceneFixture.h"
#include "ucenter/AchievementSystem.h"
#include "ucenter/AminalSkinManager.h"
#include "ucenter/GameAchieveMan.h"
#include "ucenter/SkinManager.h"
#include "ucenter/SkinModel.h"
#include "ucenter/SnowSkinChanger.h"

namespace {

using engine::Input;
using engine::InputEvent;
using QelBase::UCenter::SkinManager;
using GSC = GameStateController;

// A bare snapping view of five pages, each as wide as the view.
class SnapScrollTest : public testing_support::SceneFixture {
 protected:
  SnapScrollTest() {
    auto& view = engine::GameObject::Create("View");
    auto& viewRect = view.AddComponent<engine::RectTransform>();
    viewRect.sizeDelta = {100, 100};
    auto& content = engine::GameObject::Create("Content", &view.transform());
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    contentRect.sizeDelta = {500, 100};
    snap = &view.AddComponent<GUISnapScroll>();
    snap->content = &contentRect;
    snap->vertical = false;
    snap->inertia = false;
    snap->OnFinishSnap.Subscribe(*snap, [this](int page) { settled.push_back(page); });
    snap->InitPages(5, 0);
  }
  // A drag let go at normalised x, then settled.
  void ReleaseAt(float x) {
    const engine::PointerEventData pointer;
    snap->OnBeginDrag(pointer);
    snap->setHorizontalNormalizedPosition(x);
    snap->OnEndDrag(pointer);
    for (int i = 0; i < 200 && snap->snapping; ++i) snap->Step(1.0f / 60);
  }

  GUISnapScroll* snap = nullptr;
  std::vector<int> settled;
};

TEST_F(SnapScrollTest, ADragSettlesOnTheNearestPageHalvesGoingToTheEvenOne) {
  EXPECT_FLOAT_EQ(snap->hPerPage, 0.25f);
  EXPECT_FLOAT_EQ(snap->vPerPage, -1.0f);
  struct Case {
    float released;
    int page;
  };
  const Case cases[] = {{0.6f, 2}, {0.625f, 2}, {0.875f, 4}, {0.1f, 0}, {1.3f, 4}, {-0.2f, 0}};
  for (const Case& c : cases) {
    settled.clear();
    ReleaseAt(c.released);
    EXPECT_EQ(snap->hIndex, c.page) << c.released;
    EXPECT_FALSE(snap->snapping) << c.released;
    EXPECT_NEAR(snap->horizontalNormalizedPosition(), 0.25f * static_cast<float>(c.page), 1e-4f) << c.released;
    ASSERT_EQ(settled.size(), 1u) << c.released;
    EXPECT_EQ(settled[0], c.page) << c.released;
  }
}

TEST_F(SnapScrollTest, AJumpToAPageKeepsTheIndicesAndASinglePageStaysPut) {
  snap->hIndex = 1;
  snap->SetPagePosition(3, 0);
  EXPECT_NEAR(snap->horizontalNormalizedPosition(), 0.75f, 1e-4f);
  EXPECT_EQ(snap->hIndex, 1);
  EXPECT_FALSE(snap->forcePositionUpdate);
  EXPECT_NEAR(snap->targetPosition.x, 0.25f, 1e-4f);  // the page of the index, for the next settle
  snap->InitPages(1, 0);
  ReleaseAt(0.7f);
  EXPECT_EQ(snap->hIndex, 0);
  EXPECT_FLOAT_EQ(snap->horizontalNormalizedPosition(), 0.0f);
}

// The skin screen in the whole game, driven by pointer presses and drags.
class SkinScreenTest : public testing_support::FlowClickFixture {
 protected:
  GUISkin& Skin() { return *GUISkin::Instance(); }
  GUISnapScroll& Snap() { return *Skin().scrollSnap; }
  GameAchieveMan::Unit& Unit(const std::string& key) { return *GameAchieveMan::Instance()->Find(key); }
  int PageOf(const std::string& name) {
    for (std::size_t i = 0; i < Skin().skinDataList.size(); ++i)
      if (Skin().skinDataList[i].skin->Name == name) return static_cast<int>(i);
    return -1;
  }
  void OpenSkins() {
    Click("Skin Button");
    ASSERT_TRUE(GSC::NowStateIs(GSC::SkinUI));
    Seconds(0.5);
  }
  // Presses the arrow until the page is on show and settled.
  void PageTo(int page) {
    for (int guard = 0; guard < 40 && Skin().currentIndex != page; ++guard) {
      Click(Skin().currentIndex < page ? "Next Skin Button" : "Previous Skin Button");
      Seconds(0.6);
    }
    ASSERT_EQ(Skin().currentIndex, page);
  }
  // A drag across the pages from the middle of the screen, `dx` pixels, in ten moves.
  void Drag(float dx) {
    const engine::Vector2 from{540, 1920 - 700};
    Input::Queue(InputEvent::MouseMove(from));
    Input::Queue(InputEvent::MouseDown(from));
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
      Input::Queue(InputEvent::MouseMove({from.x + dx * static_cast<float>(i) / 10, from.y}));
      Frames(1);
    }
    Input::Queue(InputEvent::MouseUp({from.x + dx, from.y}));
    Frames(1);
    Seconds(1.0);
  }
  bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
  engine::GameObject& Badge() { return *GUIHomeTitle::Instance()->hasNewSkinIcon; }
};

TEST_F(SkinScreenTest, DragsShorterThanTheThresholdOrHalfAPageStayDragsBeyondPage) {
  StartGame();
  OpenSkins();
  const int first = Skin().currentIndex;
  ASSERT_EQ(first, 0);
  engine::GameObject& colors = Skin().ColorSelectorBase->gameObject();
  ASSERT_TRUE(colors.activeInHierarchy());
  Drag(-6);  // under the pointer's drag threshold: no drag at all
  EXPECT_EQ(Skin().currentIndex, first);
  EXPECT_TRUE(colors.activeInHierarchy());
  Drag(-300);  // a drag, but short of half a page: back to the same page
  EXPECT_FALSE(colors.activeInHierarchy());
  EXPECT_EQ(Snap().hIndex, first);
  EXPECT_NEAR(Snap().horizontalNormalizedPosition(), 0.0f, 1e-3f);
  Drag(-700);  // past half a page: the next one
  EXPECT_EQ(Skin().currentIndex, first + 1);
  EXPECT_NEAR(Snap().horizontalNormalizedPosition(), Snap().hPerPage, 1e-3f);
  // The colour row does not come back.
  PageTo(first);
  EXPECT_FALSE(colors.activeInHierarchy());
}

// The pages are listed from the start (the title's badge and the popups read them) and made,
// a model and a page button each in the catalogue's order, when the screen is first shown.
TEST_F(SkinScreenTest, PagesAreListedAtOnceAndMadeWhenTheScreenIsFirstShown) {
  StartGame();
  auto* characters = SkinManager::Instance()->GetSkinGroup("Character");
  ASSERT_NE(characters, nullptr);
  ASSERT_EQ(Skin().skinDataList.size(), characters->Skins.size());
  EXPECT_EQ(Skin().SkinSelectorBase->childCount(), 0);
  EXPECT_EQ(Skin().ColorSelectorBase->childCount(), 0);
  for (const GUISkin::SkinUIData& page : Skin().skinDataList) {
    EXPECT_FALSE(page.skinUiInstance) << page.skin->Name;
    EXPECT_FALSE(page.newSkinIcon) << page.skin->Name;
  }
  EXPECT_TRUE(Skin().HasUnusedSkin()) << "the characters never worn are new without their pages";
  OpenSkins();
  ASSERT_EQ(Skin().SkinSelectorBase->childCount(), static_cast<int>(characters->Skins.size()));
  EXPECT_EQ(Skin().ColorSelectorBase->childCount(), static_cast<int>(AminalSkinManager::Instance()->Colors.size()));
  for (std::size_t i = 0; i < characters->Skins.size(); ++i) {
    const GUISkin::SkinUIData& page = Skin().skinDataList[i];
    EXPECT_EQ(page.skin, characters->Skins[i]);
    ASSERT_TRUE(page.skinUiInstance) << page.skin->Name;
    EXPECT_EQ(page.skinUiInstance->origin.name(), page.skin->Name);
    ASSERT_TRUE(page.view) << page.skin->Name;
    EXPECT_EQ(page.newSkinIcon->activeSelf(), page.skin->IsNew()) << page.skin->Name;
  }
  // Shown again, the same pages.
  Click("Skin Back Button");
  Seconds(1.0);  // the title's buttons come back
  OpenSkins();
  EXPECT_EQ(Skin().SkinSelectorBase->childCount(), static_cast<int>(characters->Skins.size()));
}

TEST_F(SkinScreenTest, LockedPagesStandBackWithTheirProgressAndCannotBeWorn) {
  StartGame();
  const int locked = PageOf("Rank3Diamond");
  ASSERT_GE(locked, 0);
  GUISkin::SkinUIData& page = Skin().skinDataList[static_cast<std::size_t>(locked)];
  ASSERT_TRUE(page.IsLocked());
  OpenSkins();
  EXPECT_EQ(page.skinUiInstance->transform().localPosition(), GUISkin::kLockedPlace);
  EXPECT_EQ(page.view->tint, GUISkin::kLockedTint);
  EXPECT_EQ(Skin().skinDataList[0].skinUiInstance->transform().localPosition(), GUISkin::kUnlockedPlace);
  PageTo(locked);
  EXPECT_FALSE(Pressable("Select Skin Button"));
  ASSERT_TRUE(Shown(engine::Ref<engine::GameObject>(&Skin().achievementGauge->gameObject())));
  EXPECT_EQ(Skin().achievementGauge->descriptionText->text, Unit("Rank3Diamond").Description);
  EXPECT_EQ(Skin().achievementGauge->ratioText->text, Unit("Rank3Diamond").RatioText());
  PageTo(1);
  EXPECT_TRUE(Pressable("Select Skin Button"));
  EXPECT_FALSE(Skin().achievementGauge->gameObject().activeInHierarchy());
  Click("Skin Back Button");
  EXPECT_TRUE(GSC::NowStateIs(GSC::Title));
  EXPECT_EQ(SkinManager::Instance()->GetSelectedSkin("Character")->Name, "Penguin");
}

TEST_F(SkinScreenTest, ANewCharacterPopsUpIsMarkedAndOnceWornIsNoLongerNew) {
  StartGame();
  // The characters free from the start but never worn are new too, and each worn one stops
  // counting: the badge stays until the last of them is worn.
  const char* defaults[] = {"Fox", "Bear", "Rabbit"};
  for (const char* name : defaults) {
    ASSERT_TRUE(Skin().HasUnusedSkin()) << name;
    EXPECT_TRUE(Badge().activeSelf()) << name;
    OpenSkins();
    const int page = PageOf(name);
    PageTo(page);
    EXPECT_TRUE(Shown(Skin().skinDataList[static_cast<std::size_t>(page)].newSkinIcon)) << name;
    Click("Select Skin Button");
    ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
    EXPECT_FALSE(Skin().skinDataList[static_cast<std::size_t>(page)].newSkinIcon->activeSelf()) << name;
    Seconds(1.0);  // the title's buttons come back
  }
  EXPECT_FALSE(Skin().HasUnusedSkin());
  EXPECT_FALSE(Badge().activeSelf());

  Unit("champion").Achieve();
  ASSERT_TRUE(UIPopupAchieve::Instance()->IsShowing());
  // Back to the title: the badge says a skin waits.
  Click("Settings Button");
  Click("Back Button");
  ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  EXPECT_TRUE(Skin().HasUnusedSkin());
  EXPECT_TRUE(Badge().activeSelf());

  OpenSkins();
  const int page = PageOf("champion");
  PageTo(page);
  EXPECT_TRUE(Shown(Skin().skinDataList[static_cast<std::size_t>(page)].newSkinIcon));
  // A colour picked after the page settled is stored with the choice; paging forgets it.
  const engine::Color picked = AminalSkinManager::Instance()->Colors.at(2);
  Skin().ChangeColor(picked);
  Click("Select Skin Button");
  ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  EXPECT_EQ(SkinManager::Instance()->GetSelectedSkin("Character")->Name, "champion");
  EXPECT_EQ(AminalSkinManager::Instance()->GetSelectedColor({}), picked);
  EXPECT_FALSE(Skin().HasUnusedSkin());
  EXPECT_FALSE(Badge().activeSelf());
  EXPECT_FALSE(Skin().skinDataList[static_cast<std::size_t>(page)].newSkinIcon->activeSelf());
  // The title pedestal shows it once its change has played.
  Seconds(2.0);
  engine::Transform& pedestal = *AminalSkinManager::Instance()->TitleSkinViewer;
  ASSERT_GT(pedestal.childCount(), 0);
  EXPECT_EQ(pedestal.GetChild(0).gameObject().GetComponent<SkinModel>()->origin.name(), "champion");
  // Back on its page, the character worn shows the colour it is worn in, and only that one.
  OpenSkins();
  PageTo(page == 0 ? 1 : 0);
  PageTo(page);
  std::vector<int> marked;
  engine::Transform& row = *Skin().ColorSelectorBase;
  for (int i = 0; i < row.childCount(); ++i) {
    engine::Transform& dot = row.GetChild(i);
    for (int c = 0; c < dot.childCount(); ++c)
      if (dot.GetChild(c).gameObject().name() == GUISkin::kColorMarkName && dot.GetChild(c).gameObject().activeSelf())
        marked.push_back(i);
  }
  EXPECT_EQ(marked, std::vector<int>{2});
}

// The character and colour chosen are what the player's fighter wears: in play, on the title's
// pedestal and after a restart; the page shows the colour as soon as it is picked. A character
// chosen without picking a colour wears its own colours.
TEST_F(SkinScreenTest, TheFighterWearsTheCharacterInTheColourPicked) {
  auto body = [](const SkinModel& model) { return model.bodyMaterials.front()->color(); };
  auto near = [](engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
  };
  auto worn = [] { return HoltPlayManager::Instance()->Player()->gameObject().GetComponentInChildren<SkinModel>(); };
  StartGame();
  OpenSkins();
  const int bear = PageOf("Bear");
  PageTo(bear);
  SkinModel& page = *Skin().skinDataList[static_cast<std::size_t>(bear)].skinUiInstance;
  const engine::Color own = body(page);
  const engine::Color picked = AminalSkinManager::Instance()->Colors.at(0);
  const engine::Color dressed = engine::Color::Lerp(own, picked, AminalSkinManager::kTintShare);
  ASSERT_FALSE(near(own, dressed));
  auto* dot = Skin().ColorSelectorBase->GetChild(0).gameObject().GetComponent<engine::Selectable>();
  ASSERT_TRUE(dot && debug::FlowDriver::PressButton(*dot));
  Frames(3);
  EXPECT_TRUE(near(body(page), dressed)) << "the page shows the colour picked";
  Click("Select Skin Button");
  ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  Seconds(2.0);
  ASSERT_NE(worn(), nullptr);
  EXPECT_EQ(worn()->origin.name(), "Bear");
  EXPECT_TRUE(near(body(*worn()), dressed)) << "the fighter wears the colour";
  engine::Transform& pedestal = *AminalSkinManager::Instance()->TitleSkinViewer;
  ASSERT_GT(pedestal.childCount(), 0);
  EXPECT_TRUE(near(body(*pedestal.GetChild(0).gameObject().GetComponent<SkinModel>()), dressed));
  Click("Start Button");
  ASSERT_TRUE(RunUntil(GSC::Game, 30));
  EXPECT_TRUE(near(body(*worn()), dressed)) << "in play";

  Restart();
  StartGame();
  ASSERT_NE(worn(), nullptr);
  EXPECT_EQ(worn()->origin.name(), "Bear");
  EXPECT_TRUE(near(body(*worn()), dressed)) << "after a restart";

  OpenSkins();
  const int fox = PageOf("Fox");
  PageTo(fox);
  const engine::Color foxOwn = body(*Skin().skinDataList[static_cast<std::size_t>(fox)].skinUiInstance);
  Click("Select Skin Button");
  ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  EXPECT_EQ(worn()->origin.name(), "Fox");
  EXPECT_TRUE(near(body(*worn()), foxOwn)) << "no colour picked: the character's own";
}

TEST_F(SkinScreenTest, TwoAchievementsInOneMomentGetTheirPopupsOneAfterTheOther) {
  StartGame();
  UIPopupAchieve& popup = *UIPopupAchieve::Instance();
  auto* panel = popup.popup->GetComponent<engine::RectTransform>();
  // One that unlocks no character (no page refers to it) gets none.
  auto loose = GameAchieveMan::Instance()->achievementManager->MakeNewAchievement("loose", "", [] { return true; },
                                                                                   "Default");
  popup.OpenAchievePopup(*loose);
  EXPECT_FALSE(popup.IsShowing());

  Unit("x2Snowball").Achieve();
  Unit("Kill4In1Game").Achieve();
  ASSERT_TRUE(popup.IsShowing());
  EXPECT_EQ(popup.Showing(), &Unit("x2Snowball"));
  EXPECT_EQ(popup.QueuedCount(), 1u);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, popup.defPos.y + UIPopupAchieve::kRise);
  EXPECT_EQ(popup.descriptionText->text, Unit("x2Snowball").Description);
  Seconds(1.0);
  EXPECT_NEAR(panel->anchoredPosition().y, popup.defPos.y, 1e-3f);
  Seconds(3.2);  // 4.2 s in: the first has gone, the second slides in from the same height
  EXPECT_EQ(popup.Showing(), &Unit("Kill4In1Game"));
  EXPECT_TRUE(popup.popup->activeSelf());
  EXPECT_GT(panel->anchoredPosition().y, popup.defPos.y + 20);
  Seconds(4.2);
  EXPECT_FALSE(popup.IsShowing());
  EXPECT_FALSE(popup.popup->activeSelf());
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, popup.defPos.y + UIPopupAchieve::kRise);
}

TEST_F(SkinScreenTest, PopupsDueOnTheResultWaitForTheTitle) {
  StartGame("en", 3);
  UIPopupAchieve& popup = *UIPopupAchieve::Instance();
  Click("Start Button");
  ASSERT_TRUE(RunUntil(GSC::Game, 30));
  HoltPlayManager& match = *HoltPlayManager::Instance();
  const auto rivals = match.ActiveEnemies;
  for (const auto& rival : rivals)
    if (rival) match.LosePlayer(*rival);
  ASSERT_TRUE(RunUntil(GSC::Success, 1));
  Frames(3);
  ASSERT_EQ(popup.Showing(), &Unit("champion"));  // won: it shows at once
  Unit("x2Snowball").Achieve();
  ASSERT_TRUE(RunUntil(GSC::Result, 3.5));
  Seconds(1.5);  // the first is done: the other does not cover the result's ranking
  EXPECT_FALSE(popup.IsShowing());
  EXPECT_FALSE(popup.popup->activeSelf());
  // Nor does one that lands on the result itself.
  Unit("Kill4In1Game").Achieve();
  EXPECT_FALSE(popup.IsShowing());
  EXPECT_EQ(popup.QueuedCount(), 2u);
  for (int i = 0; i < 600 && GSC::NowStateIs(GSC::Result); ++i) {
    if (!debug::FlowDriver::PressButtonNamed("Ad Close Button")) debug::FlowDriver::PressButtonNamed("Continue Button");
    Frames(3);
  }
  ASSERT_TRUE(RunUntil(GSC::Title, 1));
  EXPECT_EQ(popup.Showing(), &Unit("x2Snowball"));
  EXPECT_EQ(popup.QueuedCount(), 1u);
}

// The game never opens the generic chooser; Tab does, on the title and the skin screen only.
TEST_F(SkinScreenTest, TabShowsAndHidesTheSkinChooserOutsideMatches) {
  StartGame("en", 3);
  Seconds(1.0);
  auto chooserShown = [] {
    auto* chooser = SkinManager::Instance()->selector.get();
    return chooser && chooser->gameObject().activeInHierarchy();
  };
  auto tab = [this] {
    Input::Queue(InputEvent::KeyDown(engine::KeyCode::Tab));
    Input::Queue(InputEvent::KeyUp(engine::KeyCode::Tab));
    Frames(3);
  };
  tab();
  ASSERT_TRUE(chooserShown());
  EXPECT_FALSE(SkinManager::Instance()->selector->skinItems.empty());
  tab();
  EXPECT_FALSE(chooserShown());
  OpenSkins();
  tab();
  EXPECT_TRUE(chooserShown());
  Click("Skin Chooser Close Button");
  EXPECT_FALSE(chooserShown());
  Click("Skin Back Button");
  Seconds(1.0);
  Click("Start Button");
  ASSERT_TRUE(RunUntil(GSC::Game, 30));
  tab();
  EXPECT_FALSE(chooserShown());
}

TEST_F(SkinScreenTest, TheBadgePulsesWhileShownAndRestartsFromItsOwnSize) {
  StartGame();
  engine::GameObject& badge = Badge();
  auto scale = [&badge] { return badge.transform().localScale().x; };
  constexpr float peak = IconNotificationAnimation::kPeakScale;
  // Shown afresh (the default characters are new, so it is on already).
  badge.SetActive(false);
  badge.SetActive(true);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  // It swells to its peak over the first 0.6 s and bounces back straight away, done by 1.6 s.
  Seconds(0.3);
  EXPECT_GT(scale(), 1.25f);
  EXPECT_LT(scale(), peak - 0.02f);
  Seconds(0.3);
  EXPECT_NEAR(scale(), peak, 0.01f);
  Seconds(0.2);
  EXPECT_LT(scale(), peak - 0.05f);
  Seconds(0.9);
  EXPECT_NEAR(scale(), 1.0f, 1e-3f);
  // Hidden during the next swell and shown again: it starts over from 1, on the new clock.
  Seconds(2.0 + 0.3);
  EXPECT_GT(scale(), 1.25f);
  badge.SetActive(false);
  badge.SetActive(true);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  Frames(1);
  EXPECT_LT(scale(), 1.1f);
  // It rests at 1 till the cycle's end, 3.6 s on, then swells again.
  Seconds(3.5);
  EXPECT_NEAR(scale(), 1.0f, 1e-3f);
  Seconds(0.1 + 0.6);
  EXPECT_NEAR(scale(), peak, 0.01f);
}

}  // namespace

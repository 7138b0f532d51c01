/*
 * Exercises the skin chooser on a small catalogue: the items it builds, its scroll position, when
 * it refreshes or rebuilds, and what it says of a locked skin. The fixture's constructor installs
 * the catalogue, ties the last three characters to achievements and builds the screen. A test then
 * unlocks characters with Reach, opens the chooser with Show and reads its items. The last test
 * leaves the chooser alone and checks how a gauge bar takes its size from a ratio and its pivot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "content/screens/Screens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ucenter/AchievementSystem.h"
#include "ucenter/Physique.h"
#include "ucenter/SkinManager.h"
#include "ucenter/SnowSkinChanger.h"
#include "ucenter/UCenterFixture.h"

namespace {

using QelBase::UCenter::Physique;
using QelBase::UCenter::Skin;
using QelBase::UCenter::SkinManager;
using QelBase::UCenter::SnowSkinChanger;
using QelBase::UCenter::SnowSkinItem;
namespace AS = QelBase::UCenter::AchievementSystem;

// Five characters (two defaults, three to unlock) and a part of one hat.
constexpr const char* kCatalogue = R"({"skinGroups": [{"Part": "Character", "Skins": [
  {"Obj": {"class": "SnowSkinData", "name": "Penguin"}},
  {"Obj": {"class": "SnowSkinData", "name": "Fox"}},
  {"Obj": {"class": "SnowSkinData", "name": "champion"}, "Achievement": {"class": "UAchieveWrapper"}},
  {"Obj": {"class": "SnowSkinData", "name": "Rank1Silver"}, "Achievement": {"class": "UAchieveWrapper"}},
  {"Obj": {"class": "SnowSkinData", "name": "KillTotal100"}, "Achievement": {"class": "UAchieveWrapper"}}
]}, {"Part": "Hat", "Skins": [{"Obj": {"class": "SnowSkinData", "name": "Beanie"}}]}]})";

class SkinChooserTest : public ucenter_tests::UCenterFixture {
 protected:
  SkinChooserTest() {
    // Comes before the first Skins() call, because At(2) to At(4) below rely on this catalogue
    // being the one loaded.
    Settings("SkinManager", kCatalogue);
    auto manager = AS::AchievementManager::Get("__Default");
    const char* keys[] = {"champion", "Rank1Silver", "KillTotal100"};
    for (int i = 0; i < 3; ++i) {
      // The condition reads `reached_` each time it is evaluated, so a unit stays locked until a
      // test sets its flag.
      units_[i] = manager->MakeNewAchievement(keys[i], std::string("Do ") + keys[i], [this, i] { return reached_[i]; },
                                              "Default");
      // Fixed progress, independent of `reached_`: 0.25 and "1/4" for champion, 0.5 and "2/4" for
      // Rank1Silver, 0.75 and "3/4" for KillTotal100. The values differ so that a test can tell
      // whose progress a gauge shows.
      units_[i]->RegisterRatioFunc([i] { return 0.25f * static_cast<float>(i + 1); })
          .RegisterRatioTextFunc([i] { return std::to_string(i + 1) + "/4"; });
      // Characters 0 and 1 are the defaults, so unit i belongs to character i + 2.
      Skins().TryConnectAchievementAndSkin(&At(i + 2), units_[i]);
    }
    content::screens::BuildSkinChooser();
  }

  SkinManager& Skins() { return *SkinManager::Instance(); }
  // An index outside the catalogue throws from at() instead of reading past the list.
  Skin& At(int i) { return *Skins().GetSkinGroup("Character")->Skins.at(static_cast<std::size_t>(i)); }
  // Takes the unit's index, not the character's: Reach(1) unlocks character 3. The flag is set
  // first so that TryAchieving finds the condition true.
  void Reach(int unit) {
    reached_[unit] = true;
    units_[unit]->TryAchieving();
  }
  SnowSkinChanger& Show() {
    Skins().ShowSelector();
    Frames(1);
    return *Skins().selector;
  }
  SnowSkinItem& Item(SnowSkinChanger& chooser, int i) { return *chooser.skinItems.at(static_cast<std::size_t>(i)); }

  bool reached_[3] = {false, false, false};
  std::shared_ptr<AS::AchieveUnit> units_[3];
};

TEST_F(SkinChooserTest, ListsTheFirstPartScrolledToItsSelectedSkinAndRebuildsOnlyForAnotherPart) {
  // Characters 2 and 3 become available and 4 stays locked. Without Reach(1) the selection of
  // character 3 below would have no unlocked skin to work on.
  Reach(0);
  Reach(1);
  ASSERT_TRUE(Skins().SelectSkin(&At(3)));  // the fourth of five
  SnowSkinChanger& chooser = Show();
  ASSERT_EQ(chooser.skinGroupItems.size(), 2u);
  ASSERT_EQ(chooser.skinItems.size(), 5u);
  // Index 3 on a scale from 0 to 4: 3 / 4 = 0.75.
  EXPECT_NEAR(chooser.scroll->horizontalNormalizedPosition(), 0.75f, 1e-3f);
  // Four of the five characters are available: 4 / 5 = 0.8.
  EXPECT_FLOAT_EQ(chooser.skinsGauge->GetRatio(), 0.8f);
  EXPECT_EQ(chooser.skinsGauge->label->text, "4/5");
  EXPECT_TRUE(Item(chooser, 3).selectedMark->activeSelf());
  EXPECT_FALSE(Item(chooser, 0).selectedMark->activeSelf());
  // The reached characters are new until worn; the locked one is not.
  EXPECT_TRUE(Item(chooser, 2).newMark->activeSelf());
  EXPECT_FALSE(Item(chooser, 4).newMark->activeSelf());
  EXPECT_EQ(Item(chooser, 4).thumbnail->colors.normalColor, chooser.unavailableColor);
  EXPECT_EQ(Item(chooser, 2).thumbnail->colors.normalColor, chooser.availableColor);

  // The item's address shows whether the list was rebuilt: a click on the part already on show has
  // to leave the same object in place.
  SnowSkinItem* first = &Item(chooser, 0);
  chooser.skinGroupItems[0]->OnClickButton();  // the part on show
  EXPECT_EQ(&Item(chooser, 0), first);
  chooser.skinGroupItems[1]->OnClickButton();
  Frames(1);
  ASSERT_EQ(chooser.skinItems.size(), 1u);
  EXPECT_EQ(chooser.skinItems[0]->skin->Name, "Beanie");
  // The five character buttons must be gone from the content's children too, not just from
  // `skinItems`.
  EXPECT_EQ(chooser.skinsContent->childCount(), 1);
  EXPECT_EQ(chooser.skinGroupItems[1]->button->targetGraphic->color, chooser.selectedColor);
  EXPECT_EQ(chooser.skinGroupItems[0]->button->targetGraphic->color, chooser.unselectedColor);
}

TEST_F(SkinChooserTest, ALockedSkinExplainsItselfWithoutSelectingOrRefreshing) {
  SnowSkinChanger& chooser = Show();
  ASSERT_FALSE(chooser.dialog->gameObject().activeSelf());
  // Refresh counts from before the clicks; both halves of the test measure against them.
  std::vector<int> before;
  for (auto& item : chooser.skinItems) before.push_back(item->refreshCount());

  Item(chooser, 3).OnClickButton();  // Rank1Silver, locked
  EXPECT_FALSE(At(3).IsSelected);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(chooser.skinItems[i]->refreshCount(), before[i]);
  ASSERT_TRUE(chooser.dialog->gameObject().activeSelf());
  EXPECT_EQ(chooser.dialog->label->text, "Do Rank1Silver");
  EXPECT_TRUE(chooser.dialog->gauge->gameObject().activeSelf());
  // Rank1Silver is unit 1, so its ratio is 0.25 * 2 = 0.5 and its text "2/4".
  EXPECT_FLOAT_EQ(chooser.dialog->gauge->GetRatio(), 0.5f);
  EXPECT_EQ(chooser.dialog->gauge->label->text, "2/4");
  EXPECT_EQ(chooser.achievementText->text, "Do Rank1Silver");

  // An available one is selected, every button shows it, and a default skin has no text.
  Item(chooser, 1).OnClickButton();
  EXPECT_TRUE(At(1).IsSelected);
  // One more than the count taken before the locked click, so selecting refreshes each button
  // exactly once.
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(chooser.skinItems[i]->refreshCount(), before[i] + 1);
  EXPECT_TRUE(Item(chooser, 1).selectedMark->activeSelf());
  EXPECT_EQ(chooser.achievementText->text, "");
  // A long press on a default skin explains it too, without a gauge.
  Item(chooser, 0).OnLongPressButton();
  EXPECT_FALSE(chooser.dialog->gauge->gameObject().activeSelf());
}

TEST_F(SkinChooserTest, AnEmptyCatalogueBuildsNothing) {
  // Replaces the catalogue after the constructor has built the screen but before it is shown, so
  // Show meets a manager without groups.
  Skins().SetSkinGroups({});
  SnowSkinChanger& chooser = Show();
  EXPECT_TRUE(chooser.skinGroupItems.empty());
  EXPECT_TRUE(chooser.skinItems.empty());
  EXPECT_EQ(chooser.skinGroupsContent->childCount(), 0);
  EXPECT_EQ(chooser.skinsContent->childCount(), 0);
}

TEST_F(SkinChooserTest, PhysiqueFillsAlongTheEdgeItsBarIsPivotedOn) {
  auto& parentObject = engine::GameObject::Create("Gauge");
  auto& parent = parentObject.AddComponent<engine::RectTransform>();
  parent.sizeDelta = {400, 60};
  // `ratio` goes into SetRatio, `stored` is what GetRatio must then return, and `size` follows
  // from the 400 by 60 parent and a bar that starts at 10 by 10.
  struct Case {
    engine::Vector2 pivot;
    float ratio, stored;
    engine::Vector2 size;  // the bar's size after
  };
  // NaN compares false with every number, so an ordinary clamp lets it through; the bar must treat
  // it as 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A quarter of the width is 0.25 * 400 = 100, half of the height 0.5 * 60 = 30. The side that
  // isn't driven keeps its 10. A pivot of {0, 0} lies on two edges at once, and there the width is
  // the one that changes.
  const Case cases[] = {
      {{0, 0.5f}, 1.4f, 1, {400, 10}},     // left edge: the width, clamped to the whole
      {{1, 0.5f}, 0.25f, 0.25f, {100, 10}},  // right edge
      {{0.5f, 0}, 0.5f, 0.5f, {10, 30}},   // bottom edge: the height
      {{0.5f, 0.5f}, 0.5f, 0.5f, {10, 10}},  // centred: left as it is
      {{0, 0}, -2, 0, {0, 10}},
      {{0, 0}, nan, 0, {0, 10}},
  };
  for (const Case& c : cases) {
    // A new bar for each case, so no size carries over from the one before.
    auto& barObject = engine::GameObject::Create("Bar", &parentObject.transform());
    auto& bar = barObject.AddComponent<engine::RectTransform>();
    bar.pivot = c.pivot;
    bar.sizeDelta = {10, 10};
    auto& physique = barObject.AddComponent<Physique>();
    physique.bar = &bar;
    physique.SetRatio(c.ratio);
    EXPECT_FLOAT_EQ(physique.GetRatio(), c.stored) << c.pivot << " " << c.ratio;
    EXPECT_NEAR(bar.size().x, c.size.x, 1e-3f) << c.pivot << " " << c.ratio;
    EXPECT_NEAR(bar.size().y, c.size.y, 1e-3f) << c.pivot << " " << c.ratio;
  }
}

}  // namespace

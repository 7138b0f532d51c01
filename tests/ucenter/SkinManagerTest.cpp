#include <gtest/gtest.h>

#include <memory>

#include "base/datastore/BaseIOHelper.h"
#include "engine/core/Log.h"
#include "ucenter/AchievementSystem.h"
#include "ucenter/SkinManager.h"
#include "ucenter/UCenterFixture.h"

namespace {

using QelBase::BaseIOHelper;
using QelBase::UCenter::Skin;
using QelBase::UCenter::SkinGroup;
using QelBase::UCenter::SkinManager;
namespace AS = QelBase::UCenter::AchievementSystem;

// Two default characters and two that achievements unlock.
constexpr const char* kCatalogue = R"({"skinGroups": [{"Part": "Character", "Skins": [
  {"Obj": {"class": "SnowSkinData", "name": "Penguin"}},
  {"Obj": {"class": "SnowSkinData", "name": "Fox"}},
  {"Obj": {"class": "SnowSkinData", "name": "champion"}, "Achievement": {"class": "UAchieveWrapper"}},
  {"Obj": {"class": "SnowSkinData", "name": "Rank1Silver"}, "Achievement": {"class": "UAchieveWrapper"}}
]}]})";

class SkinManagerTest : public ucenter_tests::UCenterFixture {
 protected:
  SkinManagerTest() { Settings("SkinManager", kCatalogue); }

  SkinManager& Skins() { return *SkinManager::Instance(); }
  Skin& At(int i) { return *Skins().GetSkinGroup("Character")->Skins.at(static_cast<std::size_t>(i)); }
  // Ties the two achievement skins to units that are achieved on request.
  void Link() {
    manager_ = AS::AchievementManager::Get("__Default");
    champion_ = manager_->MakeNewAchievement("champion", "Win a match", [this] { return won_; }, "Default");
    silver_ = manager_->MakeNewAchievement("Rank1Silver", "Reach Silver", [] { return false; }, "Default");
    Skins().TryConnectAchievementAndSkin(&At(2), champion_);
    Skins().TryConnectAchievementAndSkin(&At(3), silver_);
  }
  std::string StoredText() { return BaseIOHelper::Prefs::LoadEncryptedString(SkinManager::SkinDataKey, ""); }

  bool won_ = false;
  std::shared_ptr<AS::AchievementManager> manager_;
  std::shared_ptr<AS::AchieveUnit> champion_, silver_;
};

TEST_F(SkinManagerTest, AFreshInstallWearsTheFirstSkinAndAnAchievementBringsANewOne) {
  Link();
  EXPECT_EQ(At(0).FullName, "Character/Penguin");
  EXPECT_EQ(Skins().GetSelectedSkin("Character"), &At(0));
  EXPECT_TRUE(At(0).IsUsed);
  EXPECT_FALSE(Skins().ContainsNew() && !At(1).IsNew());
  EXPECT_TRUE(At(1).IsNew());  // a second default skin is new from the start
  ASSERT_TRUE(Skins().SelectSkin(&At(1)));
  EXPECT_FALSE(Skins().ContainsNew());
  EXPECT_FALSE(At(2).IsAvailable());
  EXPECT_EQ(At(2).GetAchievementText(), "Win a match");
  EXPECT_EQ(Skins().GetSkinGroup("Character")->GetAvailableRatioText(), "2/4");

  won_ = true;
  champion_->TryAchieving();
  EXPECT_TRUE(At(2).IsAvailable());
  EXPECT_TRUE(At(2).IsNew());
  EXPECT_TRUE(Skins().ContainsNew());
  std::vector<std::string> changes;
  Skins().onChangeSkin.SubscribeForever([&](Skin& s) { changes.push_back(s.Name); });
  ASSERT_TRUE(Skins().SelectSkin(&At(2)));
  EXPECT_FALSE(Skins().ContainsNew());
  EXPECT_EQ(changes, std::vector<std::string>{"champion"});
  EXPECT_EQ(StoredText(), R"({"Selected":["Character/champion"],"Used":["Character/Penguin","Character/Fox","Character/champion"]})");

  Restart();
  Link();
  EXPECT_EQ(Skins().GetSelectedSkin("Character")->Name, "champion");
  EXPECT_FALSE(At(3).IsUsed);
  EXPECT_TRUE(At(1).IsUsed);
}

TEST_F(SkinManagerTest, SelectingIsRefusedForLockedSkinsAndQuietForTheSelectedOne) {
  Link();
  std::vector<std::string> changes;
  Skins().onChangeSkin.SubscribeForever([&](Skin& s) { changes.push_back(s.Name); });
  EXPECT_FALSE(Skins().SelectSkin(&At(3)));
  EXPECT_FALSE(Skins().SelectSkin(nullptr));
  EXPECT_EQ(StoredText(), "");
  EXPECT_TRUE(At(0).IsSelected);
  EXPECT_TRUE(Skins().SelectSkin(&At(0)));
  EXPECT_TRUE(changes.empty());
  EXPECT_NE(StoredText(), "");  // saved all the same
  EXPECT_EQ(Skins().GetSelectedSkin("Hat"), nullptr);
}

TEST_F(SkinManagerTest, AStoredSkinWhoseAchievementIsNotReachedGivesWayToTheFirstDefault) {
  BaseIOHelper::Prefs::SaveEncryptedString(
      SkinManager::SkinDataKey, R"({"Selected":["Character/Rank1Silver","Hat/Cap"],"Used":["Character/Rank1Silver"]})");
  Link();
  EXPECT_TRUE(At(3).IsSelected);
  EXPECT_FALSE(At(0).IsSelected);
  EXPECT_EQ(Skins().GetSelectedSkin("Character"), &At(0));
}

TEST_F(SkinManagerTest, ADamagedSelectionGivesTheDefaultsAndIsKeptUntilTheNextChoice) {
  Link();
  ASSERT_TRUE(Skins().SelectSkin(&At(1)));
  Restart();
  BaseIOHelper::Prefs::SaveEncryptedString(SkinManager::SkinDataKey, R"({"Selected": 5})");
  Restart();
  engine::LogCapture log;
  Link();
  EXPECT_TRUE(log.Contains("Fail to parse json for preference key:SkinDataKey"));
  EXPECT_EQ(Skins().GetSelectedSkin("Character"), &At(0));
  EXPECT_EQ(StoredText(), R"({"Selected": 5})");
  ASSERT_TRUE(Skins().SelectSkin(&At(1)));
  EXPECT_EQ(StoredText(), R"({"Selected":["Character/Fox"],"Used":["Character/Penguin","Character/Fox"]})");
}

TEST_F(SkinManagerTest, AvailabilityRatioOfAGroup) {
  auto group = std::make_shared<SkinGroup>();
  group->Part = "Hat";
  auto unit = std::make_shared<QelBase::UCenter::UAchieveWrapper>();
  for (int i = 0; i < 20; ++i) {
    auto skin = std::make_shared<Skin>();
    if (i >= 5) skin->Achievement = unit;  // never linked: not available
    group->Skins.push_back(skin);
  }
  Skins().SetSkinGroups({group});
  EXPECT_EQ(group->Skins[0]->FullName, "Hat/NULL");
  EXPECT_EQ(group->GetAvailableRatioText(), "5/20");
  EXPECT_FLOAT_EQ(group->GetAvailableRatio(), 0.25f);
  SkinGroup empty;
  EXPECT_EQ(empty.GetAvailableRatioText(), "");
  EXPECT_FLOAT_EQ(empty.GetAvailableRatio(), 0.0f);
  EXPECT_EQ(Skins().GetSkinsWithAchievement(unit.get()).size(), 15u);
}

}  // namespace

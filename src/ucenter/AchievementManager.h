#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/IniSetting.h"
#include "base/datastore/RecordJson.h"
#include "engine/rx/Event.h"
#include "ucenter/UserAchieveBase.h"

namespace QelBase::UCenter {

// The counter layer: the units defined in "Settings/AchievementManager" are checked against the
// player data's counters at the login and after every counter change; completed ones are
// unlocked, announced in one batch per check and remembered by key in the enciphered
// preference "AchievementDataKey". Coin-cost units are bought instead.
//
// Start-up: the first Instance() (before the first scene, ahead of the login) loads the record
// and runs the login and game checks; it also subscribes to the player data's check requests.
class AchievementManager : public IniSetting<AchievementManager> {
 public:
  static constexpr const char* AchievementDataKey = "AchievementDataKey";

  struct AchievementData {
    std::vector<std::string> UnlockedAchievementKeys;
    static constexpr auto SerializedFields() {
      return std::tuple{DataStore::Field("UnlockedAchievementKeys", &AchievementData::UnlockedAchievementKeys)};
    }
  };

  // Raised after every check with what it unlocked, also when that is nothing.
  engine::Event<const std::vector<AchieveUnit*>&> OnAchievementUnlocked;
  std::vector<std::shared_ptr<UserAchieveBase>> achievements;
  AchievementData data;

  // Reads "achievements": [{"class": "AchieveUnit", "type": 2, "compare": 4, "value": 10}, ...]
  // ("class" also "CoinCostAchieve" with "itemName"; "paramName", "howToUnlockText" optional).
  void ReadSettings(const nlohmann::ordered_json& json);

  void Init() override;
  void CheckLoginAchievements();
  void CheckGameAchievements();
  void CheckAllAchievements();
  std::vector<AchieveUnit*> FindCompletedAchievements(AchieveUnit::AchievementType type, int value,
                                                      const std::string& valueKey);
  void UnlockAchievement(const std::vector<AchieveUnit*>& completed);
  bool TryPurchaseAchievement(const std::string& itemName);
  bool TryPurchaseAchievement(CoinCostAchieve* item);
  // True for no unit at all.
  bool IsUnlocked(UserAchieveBase* achievement);

  void LoadData();
  void SaveData();
  void ResetData();
};

}  // namespace QelBase::UCenter

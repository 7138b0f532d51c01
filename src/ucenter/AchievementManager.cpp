#include "ucenter/AchievementManager.h"

#include <algorithm>

#include "base/datastore/BaseIOHelper.h"
#include "engine/core/Log.h"
#include "progress/PlayerDataManager.h"

namespace QelBase::UCenter {

using Prefs = BaseIOHelper::Prefs;

void AchievementManager::ReadSettings(const nlohmann::ordered_json& json) {
  auto list = json.find("achievements");
  if (list == json.end() || !list->is_array()) return;
  for (const auto& entry : *list) {
    if (!entry.is_object()) continue;
    const std::string kind = entry.value("class", std::string("AchieveUnit"));
    std::shared_ptr<UserAchieveBase> unit;
    if (kind == "AchieveUnit") {
      auto counter = std::make_shared<AchieveUnit>();
      counter->type = static_cast<AchieveUnit::AchievementType>(entry.value("type", 2));
      counter->compare = static_cast<CalcHelper::CompareOperation>(entry.value("compare", 4));
      unit = counter;
    } else if (kind == "CoinCostAchieve") {
      auto coin = std::make_shared<CoinCostAchieve>();
      coin->itemName = entry.value("itemName", std::string());
      unit = coin;
    } else {
      engine::Log::Warning(GetResourcesPath() + ": unknown achievement class " + kind + "; the unit is left out");
      continue;
    }
    unit->paramName = entry.value("paramName", std::string());
    unit->howToUnlockText = entry.value("howToUnlockText", std::string());
    unit->value = entry.value("value", 0);
    achievements.push_back(std::move(unit));
  }
}

void AchievementManager::Init() {
  if (IsInitialized()) return;
  SetIsInitialized(true);
  // Every counter change of the player data asks for the check of its kind. Through Instance():
  // the player data may outlive a manager that a reset has replaced.
  PlayerDataManager::Instance()->OnCheckAchievements.SubscribeForever([](PlayerDataManager::AchievementCheck kind) {
    if (kind == PlayerDataManager::AchievementCheck::Login) Instance()->CheckLoginAchievements();
    else Instance()->CheckGameAchievements();
  });
  LoadData();
  CheckLoginAchievements();
  CheckGameAchievements();
}

std::vector<AchieveUnit*> AchievementManager::FindCompletedAchievements(AchieveUnit::AchievementType type, int value,
                                                                        const std::string& valueKey) {
  std::vector<AchieveUnit*> found;
  for (const auto& unit : achievements) {
    auto* counter = dynamic_cast<AchieveUnit*>(unit.get());
    if (!counter || counter->IsUnlocked() || counter->type != type) continue;
    if (counter->IsCompleted(value, valueKey)) found.push_back(counter);
  }
  return found;
}

void AchievementManager::CheckLoginAchievements() {
  using Type = AchieveUnit::AchievementType;
  const PlayerDataManager& player = *PlayerDataManager::Instance();
  auto completed = FindCompletedAchievements(Type::TotalLoginDays, player.GetTotalLoginDays(), "");
  auto more = FindCompletedAchievements(Type::ContinuousLoginDays, player.GetContinuousLoginDays(), "");
  completed.insert(completed.end(), more.begin(), more.end());
  UnlockAchievement(completed);
}

void AchievementManager::CheckGameAchievements() {
  using Type = AchieveUnit::AchievementType;
  const PlayerDataManager& player = *PlayerDataManager::Instance();
  std::vector<AchieveUnit*> completed;
  auto add = [&](Type type, int value, const std::string& valueKey) {
    auto found = FindCompletedAchievements(type, value, valueKey);
    completed.insert(completed.end(), found.begin(), found.end());
  };
  add(Type::TotalGames, player.GetTotalGames(), "");
  add(Type::BestScore, player.GetBestScore(), "");
  add(Type::TotalScore, player.GetTotalScore(), "");
  add(Type::TotalContinueTimes, player.GetTotalContinues(), "");
  for (const auto& [name, value] : player.AllExtensionValues()) {
    add(Type::TotalExtensionParam, value.Total, name);
    add(Type::BestExtensionParam, value.Best, name);
  }
  UnlockAchievement(completed);
}

void AchievementManager::CheckAllAchievements() {
  CheckLoginAchievements();
  CheckGameAchievements();
}

void AchievementManager::UnlockAchievement(const std::vector<AchieveUnit*>& completed) {
  for (AchieveUnit* unit : completed) data.UnlockedAchievementKeys.push_back(unit->GetKey(false));
  for (AchieveUnit* unit : completed) {
    unit->Unlock();
    unit->GetKey(true);
  }
  OnAchievementUnlocked.Invoke(completed);
  // An empty batch changes nothing; writing it anyway would replace a record that could not be
  // read this run (and may read again after an update) with an empty one.
  if (!completed.empty()) SaveData();
}

bool AchievementManager::TryPurchaseAchievement(const std::string& itemName) {
  for (const auto& unit : achievements) {
    auto* coin = dynamic_cast<CoinCostAchieve*>(unit.get());
    if (coin && !coin->IsUnlocked() && coin->itemName == itemName) return TryPurchaseAchievement(coin);
  }
  return false;
}

bool AchievementManager::TryPurchaseAchievement(CoinCostAchieve* item) {
  if (!item || item->IsUnlocked()) return false;
  PlayerDataManager& player = *PlayerDataManager::Instance();
  VirtualCoin& coin = *player.GetVirtualCoin(item->paramName);
  if (!player.SpendVirtualCoin(coin, item->value)) return false;
  item->Unlock();
  data.UnlockedAchievementKeys.push_back(item->GetKey(true));
  SaveData();
  return true;
}

bool AchievementManager::IsUnlocked(UserAchieveBase* achievement) {
  if (!achievement) return true;
  const std::string key = achievement->GetKey(false);
  const auto& keys = data.UnlockedAchievementKeys;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void AchievementManager::LoadData() {
  for (const auto& unit : achievements) unit->Lock();
  // A record that cannot be read has been logged by the preferences; the defaults hold.
  auto loaded = Prefs::LoadEncryptedObject<AchievementData>(AchievementDataKey);
  data = loaded ? std::move(*loaded) : AchievementData{};
  for (const std::string& stored : data.UnlockedAchievementKeys) {
    for (const auto& unit : achievements) {
      if (unit->GetKey(false) == stored) {
        unit->Unlock();
        break;
      }
    }
  }
}

void AchievementManager::SaveData() { Prefs::SaveEncryptedObject(AchievementDataKey, data); }

void AchievementManager::ResetData() {
  Prefs::DeleteEncryptedKey(AchievementDataKey);
  Prefs::Save();
  data = AchievementData{};
  for (const auto& unit : achievements) unit->Lock();
}

}  // namespace QelBase::UCenter

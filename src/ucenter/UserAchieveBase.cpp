#include "ucenter/UserAchieveBase.h"

#include <functional>
#include <typeinfo>

#include "progress/PlayerDataManager.h"
#include "ucenter/AchievementSystem.h"

namespace QelBase::UCenter {

namespace {

std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

bool IsExtension(AchieveUnit::AchievementType type) {
  return type == AchieveUnit::AchievementType::BestExtensionParam ||
         type == AchieveUnit::AchievementType::TotalExtensionParam;
}

}  // namespace

std::string UserAchieveBase::GetDescription() const {
  if (!howToUnlockText.empty()) return howToUnlockText;
  return std::to_string(value) + " " + paramName + " in a game";
}

std::string AchieveUnit::TypeName(AchievementType type) {
  switch (type) {
    case AchievementType::TotalGames: return "TotalGames";
    case AchievementType::TotalLoginDays: return "TotalLoginDays";
    case AchievementType::ContinuousLoginDays: return "ContinuousLoginDays";
    case AchievementType::BestScore: return "BestScore";
    case AchievementType::TotalScore: return "TotalScore";
    case AchievementType::TotalContinueTimes: return "TotalContinueTimes";
    case AchievementType::BestExtensionParam: return "BestExtensionParam";
    case AchievementType::TotalExtensionParam: return "TotalExtensionParam";
  }
  return std::to_string(static_cast<int>(type));
}

std::string AchieveUnit::GetKey(bool refresh) {
  if (refresh || key.empty()) {
    const std::string tail = CalcHelper::ToShortString(compare) + "_" + std::to_string(value);
    key = IsExtension(type) ? TypeName(type) + "_" + paramName + "_" + tail : TypeName(type) + "_" + tail;
  }
  return key;
}

std::string AchieveUnit::GetDescription() const {
  std::string text;
  switch (type) {
    case AchievementType::TotalGames: text = "Play {0} times"; break;
    case AchievementType::TotalLoginDays: text = "Play {0} days in total"; break;
    case AchievementType::ContinuousLoginDays: text = "Play {0} consecutive days"; break;
    case AchievementType::BestScore: text = "Score {0} points in a game"; break;
    case AchievementType::TotalScore: text = "Score {0} points in total"; break;
    case AchievementType::TotalContinueTimes: text = "Continue {0} times in total"; break;
    case AchievementType::BestExtensionParam: text = "Complete {0} {1} in a game"; break;
    case AchievementType::TotalExtensionParam: text = "Complete {0} {1} in total"; break;
    default: return "";
  }
  return ReplaceFirst(ReplaceFirst(text, "{0}", std::to_string(value)), "{1}", paramName);
}

bool AchieveUnit::IsCompleted(int currentValue, const std::string& valueKey) const {
  if (IsExtension(type) && valueKey != paramName) return false;
  return CalcHelper::Calculate(currentValue, compare, value);
}

int AchieveUnit::GetCurrentValue(AchievementType kind) const {
  const PlayerDataManager& player = *PlayerDataManager::Instance();
  switch (kind) {
    case AchievementType::TotalGames: return player.GetTotalGames();
    case AchievementType::TotalLoginDays: return player.GetTotalLoginDays();
    case AchievementType::ContinuousLoginDays: return player.GetContinuousLoginDays();
    case AchievementType::BestScore: return player.GetBestScore();
    case AchievementType::TotalScore: return player.GetTotalScore();
    case AchievementType::TotalContinueTimes: return player.GetTotalContinues();
    case AchievementType::BestExtensionParam: return player.GetBestValue(paramName);
    case AchievementType::TotalExtensionParam: return player.GetTotalValue(paramName);
  }
  return -1;
}

std::string AchieveUnit::GetRatioText() const {
  return std::to_string(GetCurrentValue(type)) + "/" + std::to_string(value);
}

float AchieveUnit::GetRatio() const {
  if (IsUnlocked()) return 1.0f;
  return static_cast<float>(GetCurrentValue(type)) / static_cast<float>(value);
}

bool AchieveUnit::operator==(const AchieveUnit& other) const {
  return typeid(*this) == typeid(other) && type == other.type && compare == other.compare && value == other.value;
}

std::size_t AchieveUnit::Hash() const {
  return std::hash<int>{}(static_cast<int>(type)) ^ std::hash<int>{}(static_cast<int>(compare)) ^
         std::hash<int>{}(value);
}

std::string CoinCostAchieve::GetKey(bool) { return "ShopItem_" + itemName + "_" + paramName + "_" + std::to_string(value); }

VirtualCoin& CoinCostAchieve::TargetCoin() const {
  if (!_targetCoin) _targetCoin = PlayerDataManager::Instance()->GetVirtualCoin(paramName);
  return *_targetCoin;
}

std::string CoinCostAchieve::GetRatioText() const {
  return std::to_string(TargetCoin().current) + "/" + std::to_string(value);
}

float CoinCostAchieve::GetRatio() const {
  if (IsUnlocked()) return 1.0f;
  return static_cast<float>(TargetCoin().current) / static_cast<float>(value);
}

std::string UAchieveWrapper::GetKey(bool) { return NewAchievement ? NewAchievement->Key : std::string(); }

std::string UAchieveWrapper::GetDescription() const { return NewAchievement ? NewAchievement->Description : std::string(); }

bool UAchieveWrapper::IsUnlocked() const { return NewAchievement && NewAchievement->isAchieved; }

std::string UAchieveWrapper::GetRatioText() const { return NewAchievement ? NewAchievement->RatioText() : std::string(); }

float UAchieveWrapper::GetRatio() const { return NewAchievement ? NewAchievement->Ratio() : 0.0f; }

}  // namespace QelBase::UCenter

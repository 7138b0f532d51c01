#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "ucenter/CalcHelper.h"

namespace QelBase::UCenter {

class VirtualCoin;
namespace AchievementSystem {
class AchieveUnit;
}

// The counter layer's units: data objects of the achievement settings, each answering whether a
// value completes it, with its key, description and progress for the screens.
class UserAchieveBase {
 public:
  virtual ~UserAchieveBase() = default;

  std::string key;  // cached by GetKey
  std::string paramName;
  std::string howToUnlockText;
  int value = 0;
  bool isUnlocked = false;

  virtual std::string GetKey(bool refresh) = 0;
  // howToUnlockText when given, else "<value> <paramName> in a game".
  virtual std::string GetDescription() const;
  virtual bool IsUnlocked() const { return isUnlocked; }
  virtual bool IsCompleted(int currentValue, const std::string& valueKey) const = 0;
  virtual std::string GetRatioText() const = 0;
  virtual float GetRatio() const = 0;

  void Lock() { isUnlocked = false; }
  void Unlock() { isUnlocked = true; }
  int Value() const { return value; }
  const std::string& ParamName() const { return paramName; }
};

// Compares one counter of the player data with a threshold.
class AchieveUnit : public UserAchieveBase {
 public:
  enum class AchievementType {
    TotalGames = 2,
    TotalLoginDays = 12,
    ContinuousLoginDays = 13,
    BestScore = 21,
    TotalScore = 22,
    TotalContinueTimes = 32,
    BestExtensionParam = 101,
    TotalExtensionParam = 102,
  };

  AchievementType type = AchievementType::TotalGames;
  CalcHelper::CompareOperation compare = CalcHelper::CompareOperation::GreaterThanOrEqualTo;

  static std::string TypeName(AchievementType type);

  // "TotalGames_GTE_10"; extension kinds add the parameter: "BestExtensionParam_kills_GTE_5".
  std::string GetKey(bool refresh) override;
  std::string GetDescription() const override;
  // Extension kinds answer only for their own parameter.
  bool IsCompleted(int currentValue, const std::string& valueKey) const override;
  std::string GetRatioText() const override;
  float GetRatio() const override;
  // The player-data counter this kind compares; -1 for a kind outside the list.
  int GetCurrentValue(AchievementType kind) const;

  // Same class, kind, comparison and threshold.
  bool operator==(const AchieveUnit& other) const;
  std::size_t Hash() const;
};

// Bought with coins of the named balance; never completed by counters.
class CoinCostAchieve : public UserAchieveBase {
 public:
  std::string itemName;

  std::string GetKey(bool refresh) override;
  std::string GetDescription() const override { return std::to_string(value); }
  bool IsCompleted(int, const std::string&) const override { return false; }
  std::string GetRatioText() const override;
  float GetRatio() const override;

  // The balance named by paramName, looked up once.
  VirtualCoin& TargetCoin() const;

 private:
  mutable std::shared_ptr<VirtualCoin> _targetCoin;
};

// Stands for a condition-layer unit where a counter-layer unit is expected (a skin's
// achievement). Until the unit is linked it has no key, no description and is not unlocked.
class UAchieveWrapper : public UserAchieveBase {
 public:
  std::shared_ptr<AchievementSystem::AchieveUnit> NewAchievement;

  std::string GetKey(bool refresh) override;
  std::string GetDescription() const override;
  bool IsUnlocked() const override;
  bool IsCompleted(int, const std::string&) const override { return false; }
  std::string GetRatioText() const override;
  float GetRatio() const override;
};

}  // namespace QelBase::UCenter

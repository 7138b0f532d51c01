#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/datastore/RecordJson.h"
#include "engine/rx/Event.h"

namespace QelBase::DataStore {
class KVDataStore;
}

// The condition layer: achievements made in code, each with a condition that its owner asks it
// to try. Achieved ones are kept in a named key-value store, one entry per unit, so that an
// achievement once reached stays reached in every later run.
namespace QelBase::UCenter::AchievementSystem {

// What the store holds for one achieved unit.
struct AchievedRecord {
  bool isAchieved = false;
  static constexpr auto SerializedFields() {
    return std::tuple{DataStore::Field("isAchieved", &AchievedRecord::isAchieved)};
  }
};
struct AchievedSortedRecord {
  bool isAchieved = false;
  bool isLocked = false;
  static constexpr auto SerializedFields() {
    return std::tuple{DataStore::Field("isAchieved", &AchievedSortedRecord::isAchieved),
                      DataStore::Field("isLocked", &AchievedSortedRecord::isLocked)};
  }
};

class AchieveUnit {
 public:
  AchieveUnit(std::string key, std::string groupName, std::string description, std::function<bool()> achievingCondition);
  virtual ~AchieveUnit() = default;
  AchieveUnit(const AchieveUnit&) = delete;
  AchieveUnit& operator=(const AchieveUnit&) = delete;

  std::string Key;
  std::string Description;
  // Listeners run in the order they were added; the owning manager's save comes first.
  engine::Event<AchieveUnit&> OnAchieved;
  std::string GroupName;
  bool isAchieved = false;
  std::function<bool()> AchievingCondition;
  std::function<std::string()> makeRatioText;
  std::function<float()> makeRatio;

  // False once achieved (the condition is then not asked), else the condition's answer.
  virtual bool canUnlockFirst() const;

  // Achieves the unit when it can be: true when it did.
  bool TryAchieving();
  void Achieve();

  AchieveUnit& AddListenerOnAchieved(std::function<void(AchieveUnit&)> action);
  AchieveUnit& RegisterRatioFunc(std::function<float()> func);
  AchieveUnit& RegisterRatioTextFunc(std::function<std::string()> func);

  // 0 and the empty text while no progress function is registered.
  float Ratio() const { return makeRatio ? makeRatio() : 0.0f; }
  std::string RatioText() const { return makeRatioText ? makeRatioText() : std::string(); }
  bool IsAchieved() const { return isAchieved; }
  // The store's entry name: group, "_", key.
  std::string EntryName() const { return GroupName + "_" + Key; }
};

// A unit of a chain: it can be achieved only once the unit before it has been.
class AchieveSorted : public AchieveUnit {
 public:
  using AchieveUnit::AchieveUnit;

  bool isLocked = true;

  bool canUnlockFirst() const override;
  // The first of a chain unlocks at once, as does one whose previous unit is achieved already;
  // any other when `last` is achieved.
  void RegisterToLast(AchieveSorted* last);
  void Unlock() { isLocked = false; }
};

class AchievementManager {
 public:
  static constexpr const char* defaultKvsKey = "__Default";
  static constexpr const char* StorePrefix = "QELMARA__CmnAchieveKey.";

  explicit AchievementManager(const std::string& key);
  virtual ~AchievementManager() = default;

  // A new manager over the store "QELMARA__CmnAchieveKey." + key.
  static std::shared_ptr<AchievementManager> Get(const std::string& key);

  std::shared_ptr<DataStore::KVDataStore> store;
  std::vector<std::shared_ptr<AchieveUnit>> Achievements;

  // Makes the unit, achieved already when the store says so, and saves it when achieved.
  virtual std::shared_ptr<AchieveUnit> MakeNewAchievement(const std::string& key, const std::string& description,
                                                          std::function<bool()> achievingCondition,
                                                          const std::string& groupName);
  // The stored state of a unit, nothing when it was never achieved.
  std::optional<AchievedSortedRecord> GetAchievement(const std::string& key, const std::string& groupName) const;
  void SaveAchievement(const AchieveUnit& unit);
  bool IsAchievedAllExceptFor(const AchieveUnit& unit) const;
  // Tries every unit once, in creation order, and writes the store once at the end.
  void CheckAllAchievement();
  void Reset();
  static void ResetAllAchievement(const std::string& key);

 protected:
  std::shared_ptr<AchieveUnit> Adopt(std::shared_ptr<AchieveUnit> unit);

 private:
  static void Save(DataStore::KVDataStore& store, const AchieveUnit& unit);
};

// Chains its units in creation order, in groups prefixed "Ordered".
class AchieveSortedMan : public AchievementManager {
 public:
  using AchievementManager::AchievementManager;
  static std::shared_ptr<AchieveSortedMan> Get(const std::string& key);

  std::shared_ptr<AchieveUnit> MakeNewAchievement(const std::string& key, const std::string& description,
                                                  std::function<bool()> achievingCondition,
                                                  const std::string& groupName) override;
};

}  // namespace QelBase::UCenter::AchievementSystem

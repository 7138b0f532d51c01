#include "ucenter/AchievementSystem.h"

#include <utility>

#include "base/datastore/KVDataStore.h"

namespace QelBase::UCenter::AchievementSystem {

AchieveUnit::AchieveUnit(std::string key, std::string groupName, std::string description,
                         std::function<bool()> achievingCondition)
    : Key(std::move(key)),
      Description(std::move(description)),
      GroupName(std::move(groupName)),
      AchievingCondition(std::move(achievingCondition)) {}

bool AchieveUnit::canUnlockFirst() const {
  if (isAchieved) return false;
  return AchievingCondition && AchievingCondition();
}

bool AchieveUnit::TryAchieving() {
  if (!canUnlockFirst()) return false;
  Achieve();
  return true;
}

void AchieveUnit::Achieve() {
  isAchieved = true;
  OnAchieved.Invoke(*this);
}

AchieveUnit& AchieveUnit::AddListenerOnAchieved(std::function<void(AchieveUnit&)> action) {
  OnAchieved.SubscribeForever(std::move(action));
  return *this;
}

AchieveUnit& AchieveUnit::RegisterRatioFunc(std::function<float()> func) {
  makeRatio = std::move(func);
  return *this;
}

AchieveUnit& AchieveUnit::RegisterRatioTextFunc(std::function<std::string()> func) {
  makeRatioText = std::move(func);
  return *this;
}

bool AchieveSorted::canUnlockFirst() const { return !isLocked && AchieveUnit::canUnlockFirst(); }

void AchieveSorted::RegisterToLast(AchieveSorted* last) {
  // A previous unit achieved in an earlier run will never be achieved again, so waiting for it
  // would lock this one for good.
  if (!last || last->isAchieved) {
    Unlock();
    return;
  }
  last->AddListenerOnAchieved([this](AchieveUnit&) { Unlock(); });
}

AchievementManager::AchievementManager(const std::string& key) : store(DataStore::KVDataStore::Get(StorePrefix + key)) {}

std::shared_ptr<AchievementManager> AchievementManager::Get(const std::string& key) {
  return std::make_shared<AchievementManager>(key);
}

std::shared_ptr<AchieveUnit> AchievementManager::Adopt(std::shared_ptr<AchieveUnit> unit) {
  if (auto stored = GetAchievement(unit->Key, unit->GroupName)) unit->isAchieved = stored->isAchieved;
  Achievements.push_back(unit);
  // Saving first: a later listener (a popup, a report) may look the unit up in the store. The
  // listener holds the store, not this manager: a skin may keep the unit longer than its owner
  // keeps the manager.
  unit->AddListenerOnAchieved([store = store](AchieveUnit& achieved) { Save(*store, achieved); });
  return unit;
}

void AchievementManager::Save(DataStore::KVDataStore& store, const AchieveUnit& unit) {
  if (const auto* sorted = dynamic_cast<const AchieveSorted*>(&unit)) {
    store.Set(unit.EntryName(), AchievedSortedRecord{true, sorted->isLocked});
  } else {
    store.Set(unit.EntryName(), AchievedRecord{true});
  }
}

std::shared_ptr<AchieveUnit> AchievementManager::MakeNewAchievement(const std::string& key,
                                                                    const std::string& description,
                                                                    std::function<bool()> achievingCondition,
                                                                    const std::string& groupName) {
  return Adopt(std::make_shared<AchieveUnit>(key, groupName, description, std::move(achievingCondition)));
}

std::optional<AchievedSortedRecord> AchievementManager::GetAchievement(const std::string& key,
                                                                       const std::string& groupName) const {
  // Both kinds of entry read as the sorted record; a plain one simply has no "isLocked".
  return store->Get<AchievedSortedRecord>(groupName + "_" + key);
}

void AchievementManager::SaveAchievement(const AchieveUnit& unit) { Save(*store, unit); }

bool AchievementManager::IsAchievedAllExceptFor(const AchieveUnit& unit) const {
  for (const auto& other : Achievements) {
    if (other.get() != &unit && !other->isAchieved) return false;
  }
  return true;
}

void AchievementManager::CheckAllAchievement() {
  const bool autoSave = store->AutoSave();
  store->SetAutoSave(false);
  // Indexed: a listener may make further units while this runs; they wait for the next check.
  const std::size_t count = Achievements.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Achievements[i]->canUnlockFirst()) Achievements[i]->Achieve();
  }
  store->SetAutoSave(autoSave);
  store->Save();
}

void AchievementManager::Reset() { store->RemoveAll(); }

void AchievementManager::ResetAllAchievement(const std::string& key) {
  DataStore::KVDataStore::Get(StorePrefix + key)->RemoveAll();
}

std::shared_ptr<AchieveSortedMan> AchieveSortedMan::Get(const std::string& key) {
  return std::make_shared<AchieveSortedMan>(key);
}

std::shared_ptr<AchieveUnit> AchieveSortedMan::MakeNewAchievement(const std::string& key, const std::string& description,
                                                                  std::function<bool()> achievingCondition,
                                                                  const std::string& groupName) {
  auto unit = std::make_shared<AchieveSorted>(key, "Ordered" + groupName, description, std::move(achievingCondition));
  AchieveSorted* last = Achievements.empty() ? nullptr : dynamic_cast<AchieveSorted*>(Achievements.back().get());
  unit->RegisterToLast(last);
  return Adopt(std::move(unit));
}

}  // namespace QelBase::UCenter::AchievementSystem

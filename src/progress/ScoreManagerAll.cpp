#include "progress/ScoreManagerAll.h"

namespace QelBase::StageSystem {

std::unique_ptr<LevelStageUnitScoreMan> ScoreManagerAll::CreateLowerIsBetter(const std::string& name) {
  return std::make_unique<LevelStageUnitScoreMan>(
      name, [](std::int64_t best, std::int64_t score) { return score < best; }, DataStore::KVDataStore::Repo());
}

std::unique_ptr<LevelStageUnitScoreMan> ScoreManagerAll::CreateForHardMode() {
  return std::make_unique<LevelStageUnitScoreMan>("Hard");
}

std::unique_ptr<LevelStageUnitScoreMan> ScoreManagerAll::CreateForEasyMode() {
  return std::make_unique<LevelStageUnitScoreMan>("Easy");
}

std::unique_ptr<LevelStageUnitScoreMan> ScoreManagerAll::CreateForNoCoorperation(const std::string& /*name*/) {
  // Always "Normal", whatever name is asked for: its records are the default manager's records,
  // kept without reporting.
  auto manager = std::make_unique<LevelStageUnitScoreMan>(LevelStageUnitScoreMan::DefaultKey);
  manager->SetCoorperateWithUserDataManager(false);
  manager->SetCoorperateWithAnalyticsManager(false);
  return manager;
}

}  // namespace QelBase::StageSystem

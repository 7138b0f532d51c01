#pragma once

#include <memory>
#include <string>

#include "progress/LevelStageUnitScoreMan.h"

namespace QelBase::StageSystem {

// Managers for other sets of stage records than the default one.
class ScoreManagerAll {
 public:
  // A smaller score is a better one (times, moves).
  static std::unique_ptr<LevelStageUnitScoreMan> CreateLowerIsBetter(const std::string& name);
  static std::unique_ptr<LevelStageUnitScoreMan> CreateForHardMode();
  static std::unique_ptr<LevelStageUnitScoreMan> CreateForEasyMode();
  // The default records ("Normal", whatever name is given), not reported to the player data.
  static std::unique_ptr<LevelStageUnitScoreMan> CreateForNoCoorperation(const std::string& name);
};

}  // namespace QelBase::StageSystem

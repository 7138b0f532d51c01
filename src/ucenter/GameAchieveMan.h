#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/SingletonDefine.h"
#include "engine/rx/Event.h"
#include "ucenter/AchievementSystem.h"

// The game's fifteen achievements: made once per run, right after the first scene has been
// built, on the condition layer's "__Default" manager; each is tied to the character skin of
// its name, tried at its own moment of the game (the end of Init, two frames into Success, or a
// change of the career value it watches) and gives the screens a progress ratio and text.
//
// A value that already meets its condition when the catalogue is made is achieved then, with
// no popup: the popup listener is added after the first try.
class GameAchieveMan : public QelBase::SingletonDefine<GameAchieveMan> {
 public:
  using Unit = QelBase::UCenter::AchievementSystem::AchieveUnit;

  // Left empty by the scene: the catalogue makes a manager of its own.
  std::shared_ptr<QelBase::UCenter::AchievementSystem::AchievementManager> achievementManager;
  std::vector<std::shared_ptr<Unit>> achievements;

  // Where the achievement popup hooks in: raised for each unit achieved after set-up, after the
  // unit has been saved.
  engine::Event<Unit&> OnOpenAchievePopup;

  // The text of a description key in the player's language, read when the achievements are
  // made. The game scene reads it from the localization table; left unset, the key itself.
  std::function<std::string(const std::string& key)> LocalizedText;

  // Once per run: SetAchievement on the singleton.
  static void Init();
  void SetAchievement();
  void OpenAchievePopup(Unit& unit) { OnOpenAchievePopup.Invoke(unit); }

  // The unit of that key, or null.
  Unit* Find(const std::string& key) const;

  // "Best {0:0.0}": cut down (not rounded) to one decimal.
  static std::string BestRateText(float rate);

 private:
  inline static bool initialized_ = false;
};

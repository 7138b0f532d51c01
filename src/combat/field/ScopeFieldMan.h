#pragma once

#include <functional>
#include <vector>

#include "base/SingletonDefine.h"
#include "combat/field/ScopeField.h"

// Chooses the field of each match (the stages in turn) and drives it while the match runs and
// while the lose and result screens show.
class ScopeFieldMan : public QelBase::SingletonDefine<ScopeFieldMan> {
 public:
  engine::Ref<ScopeField> currentField;
  // Scene content.
  float timeOfOnePlay = 60;
  std::vector<engine::Ref<ScopeField>> stages;

  float TimeofOnePlay() const { return timeOfOnePlay; }
  void UpdateStatus();

  // How many matches have been played so far; chooses the stage. The game scene reads it from
  // the career score; left unset, the manager counts the matches of this run itself.
  std::function<int()> PlayCount;

 protected:
  void Start() override;

 private:
  void OnMatching();
  int matchesSeen = 0;
};

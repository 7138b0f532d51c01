#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

// One floating field (a stage): spawn points for the fighters and parts that break away one
// after another (or, with breaking switched off, a field that shrinks).
class ScopeField : public engine::Component {
 public:
  // Scene content.
  engine::Ref<engine::GameObject> SpawnPointParent;
  engine::Ref<engine::GameObject> BreakablePartParent;

  float timer = 0;
  int currentIndex = 0;
  float breakPerTime = 0;
  // Breakable parts in break order: the last child of BreakablePartParent first, child 1 last;
  // child 0 never breaks.
  std::vector<engine::Ref<engine::GameObject>> BreakableParts;

  // The children of SpawnPointParent in child order, collected on first use.
  const std::vector<engine::Ref<engine::GameObject>>& SpawnPoints();

  void Init();
  void Reset();
  // One frame of shrinking (breaking switched off).
  void UpdateStatus();
  // One frame of breaking.
  void UpdateStatusForBreak();
  engine::Routine BreakPart(int idx);

  // Running break routines by list index (one slot per child of BreakablePartParent).
  const std::vector<engine::RoutineHandle>& RoutineSlots() const { return routineSlots; }

 private:
  std::vector<engine::RoutineHandle> routineSlots;
  // Colour changes and falls of each list part, stopped when the field is reset.
  std::vector<std::vector<engine::Tween>> partTweens;
  std::vector<engine::Ref<engine::GameObject>> spawnPoints;
  bool spawnPointsCollected = false;
};

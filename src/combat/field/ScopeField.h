#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class PhysicsWorld;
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

  // Whether a ray meets one of this field's parts within maxDistance: what Physics::Raycast
  // answers on the "FieldCollider" layer, from the field's own copy of its boxes as the physics
  // world last placed them (a bounds check per part, then the world's own exact box test).
  // False while the field is not in play.
  bool Raycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance);
  // The ground probes of fighters and bots: the current field answers a ray on exactly its
  // layer when it can; any other mask, or no field in play, goes to Physics::Raycast.
  static bool ProbeGround(engine::Vector3 origin, engine::Vector3 direction, float maxDistance, int layerMask);

 private:
  struct Bounds {
    engine::Vector3 min, max;
    void Add(const Bounds& other);
  };
  struct Group {  // the boxes of one part, with their common bounds
    Bounds bounds;
    std::size_t first = 0, count = 0;
  };
  // False when a collider of the field on its layer is not a static box: then only
  // Physics::Raycast can answer.
  bool RefreshProbeBoxes();
  bool CollectProbeColliders();
  bool PlaceProbeBoxes(engine::PhysicsWorld& world);

  std::vector<engine::Ref<engine::BoxCollider>> probeColliders;
  std::vector<engine::QueryBoxPose> probeBoxes;  // where the world has each of probeColliders
  std::vector<Group> probeGroups;
  Bounds probeBounds;
  engine::PhysicsWorld* probeWorld = nullptr;  // the scene's, which outlives this component
  std::uint64_t probeVersion = 0, probeSetVersion = 0;
  bool probeExact = false;

  std::vector<engine::RoutineHandle> routineSlots;
  // Colour changes and falls of each list part, stopped when the field is reset.
  std::vector<std::vector<engine::Tween>> partTweens;
  std::vector<engine::Ref<engine::GameObject>> spawnPoints;
  bool spawnPointsCollected = false;
};

#include "combat/field/ScopeField.h"

#include <cmath>

#include "combat/field/ScopeFieldMan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Time.h"
#include "engine/platform/Motion.h"
#include "engine/render/Renderers.h"
#include "engine/tween/Tween.h"
#include "services/GameSounds.h"

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr Color kFlashRed{1.5f, 0.5f, 0.5f, 2.0f};
constexpr float kFlashSeconds = 0.6f;
// With reduced motion a breaking part takes on a milder red once and holds it until it falls,
// instead of flashing twice: the warning stays, the flicker goes.
constexpr Color kCalmRed{1.2f, 0.65f, 0.65f, 1.0f};
constexpr float kFallSeconds = 4.0f;
constexpr float kFallToHeight = -20.0f;

void ColourFirstTwoMaterials(GameObject& part, Color target, float seconds, std::vector<engine::Tween>& tweens) {
  auto* renderer = part.GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  for (std::size_t i = 0; i < renderer->materials.size() && i < 2; ++i) {
    engine::MaterialPtr material = renderer->materials[i];
    tweens.push_back(engine::Tween::To(
        part, [material] { return material->color(); }, [material](Color c) { material->setColor(c); }, target,
        seconds));
  }
}

}  // namespace

const std::vector<Ref<GameObject>>& ScopeField::SpawnPoints() {
  if (!spawnPointsCollected && SpawnPointParent) {
    spawnPointsCollected = true;
    for (engine::Transform* child : SpawnPointParent->transform().children()) {
      spawnPoints.emplace_back(&child->gameObject());
    }
  }
  return spawnPoints;
}

void ScopeField::Init() {
  BreakableParts.clear();
  routineSlots.clear();
  if (!BreakablePartParent) return;
  const auto& children = BreakablePartParent->transform().children();
  for (int i = static_cast<int>(children.size()) - 1; i >= 1; --i) {
    BreakableParts.emplace_back(&children[static_cast<std::size_t>(i)]->gameObject());
  }
  routineSlots.assign(children.size(), {});
  partTweens.assign(BreakableParts.size(), {});
}

void ScopeField::Reset() {
  transform().setLocalScale(1.0f);
  for (auto& tweens : partTweens) {
    for (auto& tween : tweens) tween.Kill();
    tweens.clear();
  }
  for (auto& partRef : BreakableParts) {
    GameObject* part = partRef.get();
    if (!part) continue;
    part->transform().setLocalPosition({});
    part->transform().setLocalRotation(engine::Quaternion::identity());
    if (auto* renderer = part->GetComponent<engine::MeshRenderer>()) {
      for (auto& material : renderer->materials) material->setColor(Color::white());
    }
  }
  timer = 0;
  const float timeOfOnePlay = ScopeFieldMan::Instance()->TimeofOnePlay();
  // With no breakable parts this is not finite and nothing ever breaks.
  breakPerTime = timeOfOnePlay / static_cast<float>(BreakableParts.size());
  for (auto& slot : routineSlots) {
    if (slot) StopCoroutine(slot);
    slot = {};
  }
  currentIndex = 0;
}

void ScopeField::UpdateStatusForBreak() {
  timer += engine::Time::deltaTime();
  const float steps = std::floor(timer / breakPerTime);
  if (!std::isfinite(steps) || steps >= static_cast<float>(BreakableParts.size())) return;
  const int k = static_cast<int>(steps);
  // Steps crossed within one frame start only the part of the last step.
  if (k > currentIndex) routineSlots[static_cast<std::size_t>(k - 1)] = StartCoroutine(BreakPart(k - 1));
  currentIndex = k;
}

void ScopeField::UpdateStatus() {
  engine::Vector3 scale = transform().localScale();
  if (scale.x < 0.25f) return;
  const float shrink = engine::Time::deltaTime() / ScopeFieldMan::Instance()->TimeofOnePlay();
  transform().setLocalScale({scale.x - shrink, scale.y, scale.z - shrink});
}

engine::Routine ScopeField::BreakPart(int idx) {
  const auto slot = static_cast<std::size_t>(idx);
  Ref<GameObject> part = BreakableParts.at(slot);
  for (int flash = 0; flash < 2; ++flash) {
    // Each red flash of a breaking part cracks.
    if (part) GameSounds::At(GameSounds::kFieldCrack, part->transform().position(), flash == 0 ? 0.7f : 1.0f);
    // The waits are the same either way, so a part falls at the same moment.
    const bool calm = engine::Motion::reduced();
    if (part && (!calm || flash == 0))
      ColourFirstTwoMaterials(*part, calm ? kCalmRed : kFlashRed, kFlashSeconds, partTweens[slot]);
    co_await engine::Wait::Seconds(kFlashSeconds);
    if (part && !calm) ColourFirstTwoMaterials(*part, Color::white(), kFlashSeconds, partTweens[slot]);
    co_await engine::Wait::Seconds(kFlashSeconds);
  }
  if (part) {
    GameSounds::At(GameSounds::kFieldFall, part->transform().position());
    // The fall outlives this routine; Reset stops it.
    partTweens[slot].push_back(engine::Tween::MoveY(part->transform(), kFallToHeight, kFallSeconds).SetEase(engine::Ease::InQuad));
  }
  routineSlots[static_cast<std::size_t>(idx)] = {};
}

// ---- ground probes ----------------------------------------------------------------------------

namespace {

// Rays are cut to this length, as the physics world cuts them.
constexpr float kMaxRayLength = 1e5f;
// Room left around each box's bounds for rounding, so that no ray the exact test would let
// meet a box is rejected by the bounds first.
constexpr float kBoundsSlack = 1e-3f;

int FieldLayer() {
  static const int layer = engine::LayerMask::NameToLayer("FieldCollider");
  return layer;
}

float AxisOf(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

void ScopeField::Bounds::Add(const Bounds& other) {
  min = {std::min(min.x, other.min.x), std::min(min.y, other.min.y), std::min(min.z, other.min.z)};
  max = {std::max(max.x, other.max.x), std::max(max.y, other.max.y), std::max(max.z, other.max.z)};
}

bool ScopeField::RefreshProbeBoxes() {
  // Found once: every fighter probes every step, and a scene keeps its systems while it lasts.
  if (!probeWorld) probeWorld = gameObject().scene().FindSystem<engine::PhysicsWorld>();
  engine::PhysicsWorld* world = probeWorld;
  if (!world) return false;
  const std::uint64_t version = world->staticVersion();
  if (version == probeVersion) return probeExact;
  probeVersion = version;
  const std::uint64_t setVersion = world->staticSetVersion();
  // Parts that only moved (a part falling away moves every step) keep the list of boxes and
  // only read their poses again; a collider in or out of the world makes the list anew.
  if (setVersion != probeSetVersion || !probeExact) {
    probeSetVersion = setVersion;
    probeExact = CollectProbeColliders();
    if (!probeExact) return false;
  }
  probeExact = PlaceProbeBoxes(*world);
  return probeExact;
}

bool ScopeField::CollectProbeColliders() {
  probeColliders.clear();
  probeGroups.clear();
  const int layer = FieldLayer();
  // One group per part, so that a ray far from a part skips all its boxes at once; colliders
  // outside the parts (none in the game's fields) make groups of their own.
  std::vector<GameObject*> holders;
  if (BreakablePartParent) {
    for (engine::Transform* part : BreakablePartParent->transform().children()) holders.push_back(&part->gameObject());
  }
  auto underParts = [this](const engine::Transform& t) {
    for (const engine::Transform* p = t.parent(); p; p = p->parent()) {
      if (BreakablePartParent && p == &BreakablePartParent->transform()) return true;
    }
    return false;
  };
  auto add = [&](GameObject& holder, bool ownGroup) {
    bool opened = false;
    for (engine::Collider* collider : holder.GetComponentsInChildren<engine::Collider>()) {
      if (!collider->isActiveAndEnabled() || collider->gameObject().layer() != layer) continue;
      if (!ownGroup && underParts(collider->transform())) continue;
      if (collider->shape() != engine::Collider::Shape::Box) return false;
      if (!opened || !ownGroup) {
        probeGroups.push_back({{}, probeColliders.size(), 0});
        opened = true;
      }
      ++probeGroups.back().count;
      probeColliders.push_back(static_cast<engine::BoxCollider*>(collider));
    }
    return true;
  };
  for (GameObject* part : holders) {
    if (!add(*part, true)) return false;
  }
  return add(gameObject(), false);
}

bool ScopeField::PlaceProbeBoxes(engine::PhysicsWorld& world) {
  constexpr float kHuge = 3.4e38f;
  const Bounds none{{kHuge, kHuge, kHuge}, {-kHuge, -kHuge, -kHuge}};
  probeBoxes.resize(probeColliders.size());
  probeBounds = none;
  for (Group& group : probeGroups) {
    group.bounds = none;
    for (std::size_t i = group.first; i < group.first + group.count; ++i) {
      engine::QueryBoxPose& box = probeBoxes[i];
      const engine::BoxCollider* collider = probeColliders[i].get();
      if (!collider || !world.QueryBox(*collider, box)) return false;
      Vector3 reach{kBoundsSlack, kBoundsSlack, kBoundsSlack};
      for (int axis = 0; axis < 3; ++axis) {
        const Vector3 a = box.axes[axis] * AxisOf(box.halfExtents, axis);
        reach = reach + Vector3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
      }
      group.bounds.Add({box.center - reach, box.center + reach});
    }
    probeBounds.Add(group.bounds);
  }
  return true;
}

bool ScopeField::Raycast(Vector3 origin, Vector3 direction, float maxDistance) {
  if (!gameObject().activeInHierarchy()) return false;
  if (!RefreshProbeBoxes()) {
    return engine::Physics::Raycast(origin, direction, maxDistance, 1 << FieldLayer());
  }
  // The same segment the physics world would test, computed the same way.
  const float length = direction.magnitude();
  if (!(length > 1e-12f) || !(maxDistance > 0)) return false;
  const Vector3 d = direction / length;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const Vector3 end = origin + d * reach;
  const Bounds ray{{std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)},
                   {std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)}};
  auto overlaps = [&ray](const Bounds& b) {
    return ray.min.x <= b.max.x && ray.max.x >= b.min.x && ray.min.y <= b.max.y && ray.max.y >= b.min.y &&
           ray.min.z <= b.max.z && ray.max.z >= b.min.z;
  };
  if (!overlaps(probeBounds)) return false;
  for (const Group& group : probeGroups) {
    if (!overlaps(group.bounds)) continue;
    for (std::size_t i = group.first; i < group.first + group.count; ++i) {
      if (engine::RayEntersBox(origin, d, reach, probeBoxes[i])) return true;
    }
  }
  return false;
}

bool ScopeField::ProbeGround(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  if (layerMask == (1 << FieldLayer())) {
    ScopeFieldMan* fields = ScopeFieldMan::Instance();
    ScopeField* field = fields ? fields->currentField.get() : nullptr;
    if (field && field->gameObject().activeInHierarchy()) return field->Raycast(origin, direction, maxDistance);
  }
  return engine::Physics::Raycast(origin, direction, maxDistance, layerMask);
}

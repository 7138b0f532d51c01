#include "combat/field/ScopeField.h"

#include <cmath>

#include "combat/field/ScopeFieldMan.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Renderers.h"
#include "engine/tween/Tween.h"

using engine::Color;
using engine::GameObject;
using engine::Ref;

namespace {

constexpr Color kFlashRed{1.5f, 0.5f, 0.5f, 2.0f};
constexpr float kFlashSeconds = 0.6f;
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
    if (part) ColourFirstTwoMaterials(*part, kFlashRed, kFlashSeconds, partTweens[slot]);
    co_await engine::Wait::Seconds(kFlashSeconds);
    if (part) ColourFirstTwoMaterials(*part, Color::white(), kFlashSeconds, partTweens[slot]);
    co_await engine::Wait::Seconds(kFlashSeconds);
  }
  if (part) {
    // The fall outlives this routine; Reset stops it.
    partTweens[slot].push_back(engine::Tween::MoveY(part->transform(), kFallToHeight, kFallSeconds).SetEase(engine::Ease::InQuad));
  }
  routineSlots[static_cast<std::size_t>(idx)] = {};
}

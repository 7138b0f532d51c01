#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

class HoldBigBallActor;
class RenderPoolTrail;

// The character model a fighter wears: a child of the fighter that leaves wheel-track trails
// from its anchors. The trails come from the wheel-trail pool and start with time 0 (nothing
// drawn); a knock-back leaves the old ones lying and attaches fresh ones, which draw again from
// the landing on.
class SkinModel : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> trailAnchors;
  float trailWidth = 0.1f;
  std::int32_t bodyMaterialIndex = 0;  // kept for the content's sake
  engine::Ref<HoldBigBallActor> controller;
  std::vector<engine::Ref<RenderPoolTrail>> trails;
  // The materials that carry the character's body colour, which a palette colour replaces.
  std::vector<engine::MaterialPtr> bodyMaterials;
  // The template this model was made from, so that the title pedestal can show a copy of it.
  engine::Prefab origin;

  // Becomes a child of the fighter (local placement kept) and follows its knock-backs, landings,
  // elimination and growth until this model is destroyed.
  void RegisterController(HoldBigBallActor& fighter);
  // Attaches another set of trails, one per anchor; the colour is not used.
  void SetColor(engine::Color color);
  engine::Color GetColor() const { return engine::Color(0, 0, 0, 1); }
  // Gives the body materials this colour.
  void TintBody(engine::Color color);
  // The body's colour as the character was made, before any tint.
  engine::Color OwnBodyColor() const;
  // Leaves the current trails behind (back to their pool 6 s later) and attaches fresh ones.
  void CastOffTrail(engine::Vector3 blowDir);
  // Trails draw again (time 5 s).
  void ReactiveTrail();

  static constexpr float kCastOffSeconds = 6.0f;
  static constexpr float kReactiveTrailTime = 5.0f;

 private:
  RenderPoolTrail* TakeTrail() const;
  std::optional<engine::Color> ownBody_;
  float ControllerScale() const;
};

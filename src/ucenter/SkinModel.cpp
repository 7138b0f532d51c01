#include "ucenter/SkinModel.h"

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/pools/BasePoolMan.h"
#include "combat/pools/RenderPoolTrail.h"
#include "engine/core/GameObject.h"

RenderPoolTrail* SkinModel::TakeTrail() const {
  BasePoolMan* pools = BasePoolMan::Instance();
  if (!pools || !pools->wheelTrailPool()) return nullptr;
  return pools->wheelTrailPool()->Get();
}

float SkinModel::ControllerScale() const { return controller ? controller->ScaleFactor() : 1.0f; }

void SkinModel::RegisterController(HoldBigBallActor& fighter) {
  controller = &fighter;
  transform().SetParent(&fighter.transform(), false);
  fighter.OnJumping.Subscribe(*this, [this](engine::Vector3 blow) { CastOffTrail(blow); });
  fighter.OnLanding.Subscribe(*this, [this] { ReactiveTrail(); });
  fighter.OnDead.Subscribe(*this, [this] { CastOffTrail({}); });
  fighter.OnKillPlayer.Subscribe(*this, [this](std::int32_t) {
    for (auto& trail : trails) {
      if (trail) trail->setStartWidth(trailWidth * ControllerScale());
    }
  });
}

void SkinModel::SetColor(engine::Color) {
  BasePoolMan* pools = BasePoolMan::Instance();
  for (auto& anchor : trailAnchors) {
    RenderPoolTrail* trail = TakeTrail();
    if (!trail || !anchor) continue;
    trail->transform().setPosition(anchor->position());
    trail->setStartWidth(trailWidth);
    trail->Init(0, anchor.get(), pools->wheelTrailPool());
    trails.emplace_back(trail);
  }
}

void SkinModel::TintBody(engine::Color color) {
  if (!ownBody_) ownBody_ = OwnBodyColor();
  for (auto& material : bodyMaterials) {
    if (material) material->setColor(color);
  }
}

engine::Color SkinModel::OwnBodyColor() const {
  if (ownBody_) return *ownBody_;
  if (!bodyMaterials.empty() && bodyMaterials.front()) return bodyMaterials.front()->color();
  return GetColor();
}

void SkinModel::CastOffTrail(engine::Vector3) {
  for (auto& trail : trails) {
    if (trail) trail->CastOffTrail(kCastOffSeconds);
  }
  trails.clear();
  BasePoolMan* pools = BasePoolMan::Instance();
  for (auto& anchor : trailAnchors) {
    RenderPoolTrail* trail = TakeTrail();
    if (!trail || !anchor) continue;
    trail->transform().setPosition(anchor->position());
    trail->Init(0, anchor.get(), pools->wheelTrailPool());
    trail->setStartWidth(trailWidth * ControllerScale());
    trails.emplace_back(trail);
  }
}

void SkinModel::ReactiveTrail() {
  for (auto& trail : trails) {
    if (trail) trail->setTime(kReactiveTrailTime);
  }
}

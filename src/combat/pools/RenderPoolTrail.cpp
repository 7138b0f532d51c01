#include "combat/pools/RenderPoolTrail.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "match/GameStateController.h"

float RenderPoolTrail::startWidth() const { return trail ? trail->startWidth : 0.0f; }

void RenderPoolTrail::setStartWidth(float width) {
  if (trail) trail->startWidth = width;
}

float RenderPoolTrail::time() const { return trail ? trail->time : 0.0f; }

void RenderPoolTrail::setTime(float seconds) {
  if (trail) trail->time = seconds;
}

void RenderPoolTrail::ReturnToPool() {
  if (auto p = pool.lock()) p->Return(*this);
}

void RenderPoolTrail::Init(float lifetime_, engine::Transform* anchor, const std::shared_ptr<Pool>& pool_) {
  if (!trail) trail = GetComponent<engine::TrailRenderer>();
  deleteTime = kKeepForever;
  setTime(lifetime_);
  lifetime = 0;
  pool = pool_;
  target = anchor;
}

void RenderPoolTrail::CastOffTrail(float deletetime) {
  target = nullptr;
  deleteTime = deletetime;
  lifetime = 0;
}

void RenderPoolTrail::OnEnable() {
  if (!isFirstStart) return;
  isFirstStart = false;
  trail = GetComponent<engine::TrailRenderer>();
  // Every trail is collected when the result screen closes or the match is left before it, and
  // none draws before play.
  engine::Merge(GameStateController::Result.OnEnd(), GameStateController::OnMatchLeft()).Subscribe(*this, [this] {
    setTime(0);
    ReturnToPool();
  });
  GameStateController::Game.OnStart().Subscribe(*this, [this] { setTime(kPlayTrailTime); });
}

void RenderPoolTrail::Update() {
  if (lifetime > deleteTime) {
    setTime(0);
    ReturnToPool();
  }
  lifetime += engine::Time::deltaTime();
  if (target) Follow(target->position());
}

namespace {
bool SameBits(engine::Vector3 a, engine::Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void RenderPoolTrail::Follow(engine::Vector3 at) {
  engine::Transform& self = transform();
  const engine::Transform* parent = self.parent();
  const std::uint64_t parentVersion = parent ? parent->worldVersion() : 0;
  // The same target position under the same parent pose gives the same local position, bit for
  // bit: when that is the one the trail still has, setting it again would change nothing.
  if (followed_.kept && SameBits(at, followed_.target) && parent == followed_.parent &&
      parentVersion == followed_.parentVersion && SameBits(self.localPosition(), followed_.local)) {
    return;
  }
  self.setPosition(at);
  followed_ = {at, self.localPosition(), parent, parentVersion, true};
}

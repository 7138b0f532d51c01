#pragma once

#include <cstdint>
#include <memory>

#include "combat/pools/BaseComPool.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderers.h"

// A pooled wheel-track trail: follows an anchor on a fighter, can be cast off to lie where it
// is for a while, then returns itself to its pool.
class RenderPoolTrail : public engine::Component {
 public:
  using Pool = BaseComPool<RenderPoolTrail>;

  // Practically never: a trail in use lives until it is cast off or the result closes.
  static constexpr float kKeepForever = 100000000.0f;
  // Seconds a track point persists while a match is played.
  static constexpr float kPlayTrailTime = 5.0f;

  std::weak_ptr<Pool> pool;  // absent until first initialised
  engine::Ref<engine::TrailRenderer> trail;
  engine::Ref<engine::Transform> target;
  float lifetime = 0;  // seconds since initialised or cast off
  float deleteTime = 0;
  bool isFirstStart = true;

  float startWidth() const;
  void setStartWidth(float width);
  // How long a trail point persists; 0 draws nothing.
  float time() const;
  void setTime(float seconds);

  void Init(float lifetime, engine::Transform* anchor, const std::shared_ptr<Pool>& pool);
  // Stops following and lies where it is for `deletetime` seconds.
  void CastOffTrail(float deletetime);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ReturnToPool();
  void Follow(engine::Vector3 at);

  // The last target position followed, the local position it gave and the parent's world
  // version then: a target that stands still (a fighter that is out) leaves its trail as it is.
  struct Followed {
    engine::Vector3 target, local;
    const engine::Transform* parent = nullptr;
    std::uint64_t parentVersion = 0;
    bool kept = false;
  } followed_;
};

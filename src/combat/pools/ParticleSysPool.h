#pragma once

#include <memory>
#include <vector>

#include "combat/pools/BaseComPool.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderers.h"

// A pooled particle effect: played for a set time, optionally following an object, then it
// returns itself to its pool.
class ParticleSysPool : public engine::Component {
 public:
  using Pool = BaseComPool<ParticleSysPool>;

  // The pool it returns to; absent until first played.
  std::weak_ptr<Pool> pool;
  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  engine::Ref<engine::Transform> target;
  float time = 0;        // seconds since played
  float deleteTime = 0;  // seconds after which it returns itself
  bool isFirstStart = true;

  // Restarts every particle system from the beginning, so a reused effect plays in full.
  void Play(float deleteTime, const std::shared_ptr<Pool>& pool, engine::Transform* target);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void FillFirstParticles();
  void ReturnToPool();
};

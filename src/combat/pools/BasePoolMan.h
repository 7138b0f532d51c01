#pragma once

#include <memory>

#include "base/SingletonDefine.h"
#include "combat/pools/BaseComPool.h"
#include "combat/fighter/BigSnowBall.h"
#include "combat/pools/ParticleSysPool.h"
#include "combat/pools/RenderPoolTrail.h"
#include "engine/core/Prefab.h"

// The four pools of objects that come and go many times per match, filled ahead of time so that
// nothing is made or destroyed during play once they are warm.
class BasePoolMan : public QelBase::SingletonDefine<BasePoolMan> {
 public:
  // Templates (scene content), one per pool.
  engine::Prefab snowballTemplate;
  engine::Prefab crashEffectTemplate;
  engine::Prefab blowEffectTemplate;
  engine::Prefab wheelTrailTemplate;

  // How many rivals a match has, for sizing the preload: the match manager's enemyNum when the
  // scene has a match manager by the time the pools are created, otherwise this value (set by
  // the content to its rival count).
  int fallbackEnemyNum = 9;
  int EnemyNumForPreload() const;

  // Objects preloaded per frame and pool.
  static constexpr int kPreloadPerFrame = 1;

  // Null until the manager has been created (its creation callback makes them).
  const std::shared_ptr<BaseComPool<BigSnowBall>>& snowballPool() const { return snowballPool_; }
  const std::shared_ptr<BaseComPool<ParticleSysPool>>& crashEffectPool() const { return crashEffectPool_; }
  const std::shared_ptr<BaseComPool<ParticleSysPool>>& blowEffectPool() const { return blowEffectPool_; }
  const std::shared_ptr<BaseComPool<RenderPoolTrail>>& wheelTrailPool() const { return wheelTrailPool_; }

  static int SnowballPreloadCount(int enemyNum) { return 3 * enemyNum + 3; }
  static int CrashEffectPreloadCount(int enemyNum) { return 5 * enemyNum + 5; }
  static int BlowEffectPreloadCount(int enemyNum) { return 3 * enemyNum + 3; }
  static int WheelTrailPreloadCount(int enemyNum) { return 6 * enemyNum + 6; }

 protected:
  // Replaces the singleton base's duplicate check: the instance is bound by the first read.
  void Awake() override;

 private:
  std::shared_ptr<BaseComPool<BigSnowBall>> snowballPool_;
  std::shared_ptr<BaseComPool<ParticleSysPool>> crashEffectPool_;
  std::shared_ptr<BaseComPool<ParticleSysPool>> blowEffectPool_;
  std::shared_ptr<BaseComPool<RenderPoolTrail>> wheelTrailPool_;
};

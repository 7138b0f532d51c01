#include "combat/pools/BasePoolMan.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "match/HoltPlayManager.h"

int BasePoolMan::EnemyNumForPreload() const {
  // Searched, not made: asking the singleton would create an empty manager in a scene that has
  // none.
  if (const auto* match = gameObject().scene().FindObjectOfType<HoltPlayManager>(true)) return match->enemyNum;
  return fallbackEnemyNum;
}

void BasePoolMan::Awake() {
  engine::Transform* parent = &transform();
  snowballPool_ = std::make_shared<BaseComPool<BigSnowBall>>(parent, snowballTemplate);
  crashEffectPool_ = std::make_shared<BaseComPool<ParticleSysPool>>(parent, crashEffectTemplate);
  blowEffectPool_ = std::make_shared<BaseComPool<ParticleSysPool>>(parent, blowEffectTemplate);
  wheelTrailPool_ = std::make_shared<BaseComPool<RenderPoolTrail>>(parent, wheelTrailTemplate);

  const int e = EnemyNumForPreload();
  // The preloads run side by side and nobody waits for them; they belong to this manager (not
  // to its enabled state, which is not yet set while it is being created).
  auto& routines = gameObject().scene().routines();
  routines.Start(*this, nullptr, snowballPool_->Preload(SnowballPreloadCount(e), kPreloadPerFrame));
  routines.Start(*this, nullptr, crashEffectPool_->Preload(CrashEffectPreloadCount(e), kPreloadPerFrame));
  routines.Start(*this, nullptr, blowEffectPool_->Preload(BlowEffectPreloadCount(e), kPreloadPerFrame));
  routines.Start(*this, nullptr, wheelTrailPool_->Preload(WheelTrailPreloadCount(e), kPreloadPerFrame));
}

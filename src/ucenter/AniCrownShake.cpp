#include "ucenter/AniCrownShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Motion.h"
#include "match/GameStateController.h"

using GSC = GameStateController;

void AniCrownShake::Start() {
  gameObject().SetActive(false);
  GSC::Success.OnStart().Subscribe(*this, [this] {
    gameObject().SetActive(true);
    transform().setLocalScale(0.0f);
    // An elastic pop, or a plain one with reduced motion.
    pop_ = engine::Tween::Scale(transform(), 1.0f, kPopSeconds)
               .SetEase(engine::Motion::reduced() ? engine::Ease::OutQuad : engine::Ease::OutElastic);
  });
  for (GSC::State* state : {&GSC::Success, &GSC::Result, &GSC::GUISpiner}) {
    state->OnFixedUpdate().Subscribe(*this, [this] { Turn(); });
  }
  GSC::Back.OnEnd().Subscribe(*this, [this] { gameObject().SetActive(false); });
}

void AniCrownShake::Turn() { transform().Rotate({0, kDegreesPerSecond * engine::Time::fixedDeltaTime(), 0}); }

#include "combat/fighter/BaseShootActor.h"

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "match/GameStateController.h"

void BaseShootActor::Start() {
  player = GetComponent<HoldBigBallActor>();
  GameStateController::Game.OnUpdate().Subscribe(*this, [this] {
    // A lifted finger, or Space / the controller's A for those who steer with keys or a stick.
    if ((engine::Input::GetPointerUp() || engine::Input::GetLaunchDown()) && player) player->Shoot();
  });
}

#include "combat/fighter/BaseShootActor.h"

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "match/GameStateController.h"

void BaseShootActor::Start() {
  player = GetComponent<HoldBigBallActor>();
  GameStateController::Game.OnUpdate().Subscribe(*this, [this] {
    if (engine::Input::GetPointerUp() && player) player->Shoot();
  });
}

#include "combat/fighter/BaseShootActor.h"

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/input/PlayerTape.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "match/GameStateController.h"

void BaseShootActor::Start() {
  player = GetComponent<HoldBigBallActor>();
  GameStateController::Game.OnUpdate().Subscribe(*this, [this] {
    // A lifted finger, or Space / the controller's A for those who steer with keys or a stick.
    // Through the player's tape, which records the launch or, in a replay, gives the recorded one.
    if (PlayerTape::Launch(engine::Input::GetPointerUp() || engine::Input::GetLaunchDown(), PlayerTape::Source::Player) && player) player->Shoot();
  });
}

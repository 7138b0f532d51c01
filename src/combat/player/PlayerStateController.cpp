#include "combat/player/PlayerStateController.h"

#include <string>

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "services/VibrateCtrl.h"

using GSC = GameStateController;
using QelBase::Vibration::VibrateCtrl;
using QelBase::Vibration::VibrationType;

namespace {
void Vibrate(VibrationType type) {
  if (VibrateCtrl* vibration = VibrateCtrl::Instance()) vibration->Vibrate(type);
}
}  // namespace

void PlayerStateController::Awake() {
  player = GetComponent<HoldBigBallActor>();
  Freeze(true);

  GSC::Matching.OnStart().Subscribe(*this, [this] { OnMatching(); });
  GSC::CountDown.OnStart().Subscribe(*this, [this] { OnCountDown(); });
  GSC::Game.OnFixedUpdate().Subscribe(*this, [this] {
    if (!player) return;
    player->UpdateStatus();
    player->UpdatePosition();
  });
  // Extra lives are for one match: used up or lost once its result has been shown, or with a
  // match left before its end.
  engine::Merge(GSC::Result.OnEnd(), GSC::OnMatchLeft()).Subscribe(*this, [this] {
    if (player) player->LifeCount = 0;
  });
  GSC::Back.OnEnd().Subscribe(*this, [this] {
    if (!player) return;
    player->initAttitude();
    Freeze(true);
  });

  if (!player) return;
  player->heardAsPlayer = true;
  player->OnJumping.Subscribe(*this, [](engine::Vector3 dir) { Vibrate(JumpVibration(dir.magnitude())); });
  player->OnHitSnowballToPlayer.Subscribe(*this, [] { Vibrate(VibrationType::ImpactHeavy); });
  player->OnHitSnowballToSnowball.Subscribe(*this, [] { Vibrate(VibrationType::ImpactLight); });
  player->OnDead.Subscribe(*this, [] { Vibrate(VibrationType::NotificationFailure); });
}

void PlayerStateController::OnMatching() {
  if (!player) return;
  player->Rank = PlayerRank ? PlayerRank() : 0;
  if (player->PlayerName.empty()) {
    player->PlayerName = "Player " + std::to_string(engine::Random::Range(kNameNumberMin, kNameNumberMax + 1));
  }
}

void PlayerStateController::OnCountDown() {
  if (!player) return;
  if (HoltPlayManager* match = HoltPlayManager::Instance()) transform().SetParent(&match->transform());
  Freeze(false);
  player->initAttitude();
  player->MakeSnowBall(HoldBigBallActor::kFirstBallSize, HoldBigBallActor::kNewBallDelay);
}

void PlayerStateController::Freeze(bool frozen) {
  if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = frozen;
}

VibrationType PlayerStateController::JumpVibration(float knockBackLength) {
  if (knockBackLength > kHeavyJump) return VibrationType::ImpactHeavy;
  if (knockBackLength > kMediumJump) return VibrationType::ImpactMedium;
  return VibrationType::ImpactLight;
}

#include "combat/camera/PlayCamState.h"

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/camera/RigCamTarget.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "match/GameStateController.h"
#include "match/InitConfigManager.h"
#include "progress/SnowScoreMan.h"

using GSC = GameStateController;

bool PlayCamState::isKillCamMode() const {
  InitConfigManager* config = InitConfigManager::Instance();
  SnowScoreMan* score = SnowScoreMan::Instance();
  return config && config->EnableKillCameraResult() && score && score->playerOrder > 1;
}

void PlayCamState::ChangeTitleState() {
  if (index == kTitlePose) return;
  index = kTitlePose;
  SetRig(false);
  ChangeState(InTitleSetting);
}

void PlayCamState::ChangeGameState() {
  if (index == kGamePose) return;
  index = kGamePose;
  ChangeState(InGameSetting);
}

void PlayCamState::ChangeState(const CameraSetting& setting) {
  if (!camera) return;
  camera->transform().setPosition(setting.position);
  camera->transform().setRotation(engine::Quaternion::Euler(setting.rotation));
  camera->fieldOfView = setting.FieldOfView;
}

void PlayCamState::Awake() { ChangeTitleState(); }

void PlayCamState::Start() {
  SetRig(false);
  GSC::Title.OnStart().Subscribe(*this, [this] {
    SetRig(false);
    ChangeTitleState();
  });
  GSC::CountDown.OnStart().Subscribe(*this, [this] {
    SetRig(true);
    if (cameraRig) cameraRig->ChangeTarget(Player ? &Player->gameObject() : nullptr);
    ChangeGameState();
  });
  GSC::Success.OnStart().Subscribe(*this, [this] { SetRig(false); });
  GSC::LosePlayer.OnStart().Subscribe(*this, [this] { SetRig(false); });
  GSC::Result.OnStart().Subscribe(*this, [this] { FollowKiller(); });
}

void PlayCamState::SetRig(bool on) {
  if (cameraRig) cameraRig->setEnabled(on);
}

void PlayCamState::FollowKiller() {
  if (!isKillCamMode() || !Player) return;
  HoldBigBallActor* killer = Player->lastBlowPlayer.get();
  if (!killer || killer->isDead) return;
  SetRig(true);
  if (cameraRig) cameraRig->ChangeTarget(&killer->gameObject());
  engine::Ref<HoldBigBallActor> followed = killer;
  killer->OnDead.Subscribe(*this, [this, followed] {
    // Only while the rig is still on this rival: a later match may have moved it on.
    if (cameraRig && followed && cameraRig->Target == &followed->gameObject()) SetRig(false);
  });
}

#include "combat/camera/PlayCamState.h"

#include "engine/platform/Motion.h"

#include <algorithm>
#include <cmath>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/camera/RigCamTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "match/GameStateController.h"
#include "match/InitConfigManager.h"

using GSC = GameStateController;

bool PlayCamState::isKillCamMode() const {
  InitConfigManager* config = InitConfigManager::Instance();
  return config && config->EnableKillCameraResult() && PlayerOrder && PlayerOrder() > 1;
}

void PlayCamState::ChangeTitleState() {
  winView_ = false;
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
    winView_ = false;
    if (cameraRig) cameraRig->viewShift = nullptr;
    SetRig(true);
    if (cameraRig) cameraRig->ChangeTarget(Player ? &Player->gameObject() : nullptr);
    ChangeGameState();
  });
  GSC::Success.OnStart().Subscribe(*this, [this] {
    SetRig(false);
    StartWinView();
  });
  GSC::LosePlayer.OnStart().Subscribe(*this, [this] { SetRig(false); });
  GSC::Result.OnStart().Subscribe(*this, [this] { FollowKiller(); });
  if (Player) Player->OnJumping.Subscribe(*this, [this](engine::Vector3 knockBack) { ShakeForHit(knockBack); });
}

void PlayCamState::ShakeForHit(engine::Vector3 knockBack) {
  // Only while the camera follows the player; a knock-back of a 0.6 ball is about 1950 long.
  if (!cameraRig || !cameraRig->isActiveAndEnabled() || !Player || cameraRig->Target != &Player->gameObject()) return;
  // A player who asked for less motion gets the hit's flash and sound without the jolt.
  if (engine::Motion::reduced()) return;
  const float strength = std::clamp(knockBack.magnitude() / 1950.0f, 0.5f, 2.5f);
  cameraRig->Shake(ShakeAmplitude * strength, ShakeSeconds);
}

PlayCamState::CameraSetting PlayCamState::WinSetting() const {
  CameraSetting pose;
  if (!Player) return pose;
  const engine::Transform& fighter = Player->transform();
  const float s = std::max(0.5f, Player->ScaleFactor());
  engine::Vector3 at = fighter.position();
  if (cameraRig) at = cameraRig->FollowPoint(at);
  at.y += 0.6f * s;
  engine::Vector3 front = fighter.forward();
  front.y = 0;
  front = front.magnitude() > 1e-3f ? front.normalized() : engine::Vector3{0, 0, -1};
  pose.position = at + front * (WinDistance * s) + engine::Vector3{0, WinHeight * s, 0};
  pose.rotation = engine::Quaternion::LookRotation(at - pose.position).eulerAngles();
  pose.FieldOfView = InGameSetting.FieldOfView;
  return pose;
}

void PlayCamState::StartWinView() {
  if (!camera || !Player || Player->isDead) return;
  winView_ = true;
  winStart_ = engine::Time::time();
  winFromPosition_ = camera->transform().position();
  winFromRotation_ = camera->transform().rotation();
}

void PlayCamState::LateUpdate() {
  if (!winView_ || !camera || !Player) return;
  // Follows the winner as it settles, eased in from where the play left the camera.
  const CameraSetting pose = WinSetting();
  float t = WinSeconds > 0 ? static_cast<float>((engine::Time::time() - winStart_) / WinSeconds) : 1.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  t = t * t * (3 - 2 * t);
  camera->transform().setPosition(engine::Vector3::Lerp(winFromPosition_, pose.position, t));
  camera->transform().setRotation(engine::Quaternion::Slerp(winFromRotation_, engine::Quaternion::Euler(pose.rotation), t));
}

void PlayCamState::SetRig(bool on) {
  if (cameraRig) cameraRig->setEnabled(on);
}

void PlayCamState::FollowKiller() {
  if (!isKillCamMode() || !Player) return;
  HoldBigBallActor* killer = Player->lastBlowPlayer.get();
  if (!killer || killer->isDead) return;
  SetRig(true);
  if (cameraRig) {
    cameraRig->ChangeTarget(&killer->gameObject());
    cameraRig->viewShift = KillCamShift;
  }
  engine::Ref<HoldBigBallActor> followed = killer;
  killer->OnDead.Subscribe(*this, [this, followed] {
    // Only while the rig is still on this rival: a later match may have moved it on.
    if (cameraRig && followed && cameraRig->Target == &followed->gameObject()) SetRig(false);
  });
}

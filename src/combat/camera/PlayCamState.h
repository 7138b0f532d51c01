#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class HoldBigBallActor;
class RigCamTarget;
namespace engine {
class Camera;
}

// Switches the game camera between its title and play poses by game state, and its rig
// between following the player and, after a defeat in kill-camera mode, following the rival
// who knocked the player off until that rival is eliminated. When the player wins, the camera
// leaves the rig and swings round to the winner's front; a hit on the player shakes the rig.
class PlayCamState : public engine::Component {
 public:
  struct CameraSetting {
    engine::Vector3 position{};
    engine::Vector3 rotation{};  // Euler angles, degrees
    float FieldOfView = 60;
  };

  static constexpr std::int32_t kNoPose = -1;
  static constexpr std::int32_t kGamePose = 1;
  static constexpr std::int32_t kTitlePose = 2;

  engine::Ref<HoldBigBallActor> Player;
  engine::Ref<engine::Camera> camera;
  engine::Ref<RigCamTarget> cameraRig;
  CameraSetting InTitleSetting;
  CameraSetting InGameSetting;
  std::int32_t index = kNoPose;
  // The winner's view: this far in front of the player's fighter and this high (both grow with
  // its scale), looking at its middle, reached over WinSeconds.
  float WinDistance = 6;
  float WinHeight = 2.5f;
  float WinSeconds = 1;
  // The shake of a hit on the player: the amplitude of a hit by a fresh ball (0.6), more for a
  // bigger one, over ShakeSeconds.
  float ShakeAmplitude = 0.3f;
  float ShakeSeconds = 0.35f;
  // The player's place in the match just ended (1 for a win). The game scene reads it from the
  // score; left unset, the kill camera never starts.
  std::function<int()> PlayerOrder;
  // Where the kill camera frames the rival it follows, as the rig's viewShift: beside what the
  // result screen shows over the picture. Left unset, in the middle.
  std::function<engine::Vector2()> KillCamShift;

  // The pose the winner's view settles on for the player as it stands now.
  CameraSetting WinSetting() const;

  // The kill-camera switch is on and the player finished the match worse than first.
  bool isKillCamMode() const;

  void ChangeTitleState();
  void ChangeGameState();
  void ChangeState(const CameraSetting& setting);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void SetRig(bool on);
  void FollowKiller();
  void StartWinView();
  void ShakeForHit(engine::Vector3 knockBack);

  bool winView_ = false;
  double winStart_ = 0;
  engine::Vector3 winFromPosition_{};
  engine::Quaternion winFromRotation_{};
};

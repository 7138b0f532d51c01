#pragma once

#include <cstdint>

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
// who knocked the player off until that rival is eliminated.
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

  // The kill-camera switch is on and the player finished the match worse than first.
  bool isKillCamMode() const;

  void ChangeTitleState();
  void ChangeGameState();
  void ChangeState(const CameraSetting& setting);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetRig(bool on);
  void FollowKiller();
};

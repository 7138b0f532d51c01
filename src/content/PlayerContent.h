#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/render/Material.h"

class HoldBigBallActor;
class NewbieSwipeCtrl;
class PlayCamState;
class PlayerStateController;
namespace engine {
class Camera;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace content {

// All of the below for the player's fighter of the match manager (when the scene has one):
// EquipPlayer, BuildPlayCamera on the main camera (when there is one) and BuildPlayerScreen.
// Call inside the scene's build, after the match content.
void BuildPlayerControl(engine::Camera* mainCamera);

// Makes `player` (a fighter from BuildFighter) the human's: the drag stick as its steering
// input, launch on release, the player control, and the direction marker at its feet. Call
// inside the scene's build.
PlayerStateController& EquipPlayer(HoldBigBallActor& player);

// The play camera: the rig rides on the camera's own object, so each pose puts the rig where
// the pose is and the rig measures its offset from there; the pose switcher on its own object.
// Call inside the scene's build.
PlayCamState& BuildPlayCamera(engine::Camera& camera, HoldBigBallActor& player);

// Screen elements of the player's control, under one screen-space root "PlayerScreen": the
// stick's arrow and the tutorial finger (built hidden: the screens decide when to show it).
// Returns the root.
engine::GameObject& BuildPlayerScreen(NewbieSwipeCtrl& input);

// One edge-of-screen pointer to a rival, for the in-game HUD: the pointer element with its
// "▲" and name text. The HUD sets its camera and calls Init with the rival.
engine::Prefab RivalPointerTemplate();

// Flashes the fighter it sits on white for a moment when a ball knocks it back, so that a hit
// on the player reads at a glance: every material under the fighter (its skin model, not the
// steering marker) goes bright twice, then back to exactly the colour it had.
class HitFlash : public engine::Component {
 public:
  static constexpr float kPulseSeconds = 0.09f;  // on, off, on
  static constexpr engine::Color kFlashColor{2.0f, 2.0f, 2.0f, 1.0f};

  bool Flashing() const { return !saved_.empty(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Begin();
  void Restore();

  std::vector<std::pair<engine::MaterialPtr, engine::Color>> saved_;
  double start_ = 0;
};

// Keeps the fighter it sits on out of the picture from each title until the next countdown:
// between matches the player's fighter waits at its spawn point, right where the title camera
// looks, while the pedestal in front of it shows the character on its own. A model put on in
// the meantime (a skin chosen on the skin screen) stays hidden too; the countdown shows again
// exactly what was hidden, so a renderer something else had switched off stays off.
class HiddenUntilCountDown : public engine::Component {
 public:
  bool Hidden() const { return hidden_; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Show();

  bool hidden_ = true;  // the game opens on the title
  std::vector<engine::Ref<engine::MeshRenderer>> hid_;
  std::vector<engine::Ref<engine::Transform>> children_;  // the fighter's children when last looked through
};

// Poses and rig tuning of the play camera.
namespace play_camera {
// Title: low and close, looking at the pedestal at the field's centre.
inline constexpr float kTitlePosition[3] = {0, 3.2f, -9};
inline constexpr float kTitleRotation[3] = {12, 0, 0};
inline constexpr float kTitleFieldOfView = 45;
// Play: high behind the start point, looking down at it; with the rig's ratio the camera then
// stands at 1 - 0.5² = 0.75 of this distance from a fighter of scale 1 (about 18 units) and at
// the full distance from one that has grown to scale 2. In the tall picture that shows some 12
// units of the field across at the fighter and the field's far side ahead of it.
inline constexpr float kGamePosition[3] = {0, 19.5f, -14};
inline constexpr float kGameRotation[3] = {54, 0, 0};
inline constexpr float kGameFieldOfView = 60;
inline constexpr float kRatioBySize = 0.5f;
// The point the rig follows stays over the field: between just under the field's top (a fighter
// dropping into the depths leaves the picture, the field stays in it) and a little above a
// standing fighter, and within the field's reach of its centre (a fighter thrown far out does
// not take the camera out over the empty sea).
inline constexpr float kMinFollowHeight = -1;
inline constexpr float kMaxFollowHeight = 3;
inline constexpr float kMaxFollowRadius = 12;
// Held there, the point would let a fighter thrown off leave the picture: the rig backs off
// along its line of sight to keep the fighter in it, up to about three times its usual
// distance, where the field is still plain to see in the middle.
inline constexpr float kMaxBackOff = 40;
// The fighter's feet and head stay within 80 % of the half-picture from its middle, and within
// 60 % above it: its name label rides above its head, and the kill counter holds the top.
inline constexpr float kViewMargin = 0.8f;
inline constexpr float kViewMarginAbove = 0.6f;
}  // namespace play_camera

}  // namespace content

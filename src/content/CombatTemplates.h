#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

class AnimationRescue;
class BasePoolMan;
class HoldBigBallActor;

namespace content {

// Templates of the combat objects, built in code, with the physics parameters that make play
// feel right with the rules' fixed numbers (see CombatTemplates.cpp for the why of each).

// A snowball: root at the bottom-rear of the ball so that it sits on the ground in front of its
// fighter's anchor at any size; `mainCamera` places its crash effects toward the viewer.
engine::Prefab SnowBallTemplate(engine::Transform* mainCamera);
engine::Prefab CrashEffectTemplate();
engine::Prefab BlowEffectTemplate();
engine::Prefab WheelTrailTemplate();

// Turns `root` into a fighter (body, collider, hold anchor) and returns it; what it looks like
// is the skin model it is dressed in later. The steering input is the caller's: add it to
// `root` (the fighter finds it there) or set `input`.
HoldBigBallActor& BuildFighter(engine::GameObject& root);
// A fighter template whose copies get their input from `addInput`.
engine::Prefab FighterTemplate(std::function<void(engine::GameObject& root)> addInput);

// The rescue claw of `fighter`: a rig that follows the fighter and the claw on it. It is its own
// root object, so the fighter's turns and growth do not swing it; the fighter's RescueObject is
// set to it.
AnimationRescue& BuildRescueClaw(HoldBigBallActor& fighter);

// The pool manager with the four templates, on an object of its own. `enemyNum` sizes the
// preload when the scene has no match manager to ask.
BasePoolMan& BuildPools(engine::Transform* mainCamera, int enemyNum);

// A steady extra pull downward on a body, on top of the world's gravity, each physics step.
// Fighters carry it so that a knocked-back fighter comes down quickly (see BuildFighter).
class ExtraGravity : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> body;  // found on the same object when not set
  float acceleration = 0;               // units/s², downward

 protected:
  void FixedUpdate() override;
};

// Physics parameters, shared with tests and benchmarks that build their own scenes.
namespace combat_physics {
// Fighter.
inline constexpr float kFighterMass = 1.0f;
inline constexpr float kFighterDrag = 2.8f;
// With the world's 9.81, a fighter falls at about 30 units/s².
inline constexpr float kFighterExtraGravity = 20.0f;
inline constexpr float kFighterRadius = 0.35f;
inline constexpr float kFighterHeight = 1.2f;
inline constexpr float kFighterFriction = 0.6f;
inline constexpr float kMoveSensitivity = 0.05f;
inline constexpr float kRotateSensitivity = 0.25f;
inline constexpr float kHoldAnchorForward = 0.4f;
inline constexpr float kHoldAnchorLift = 0.02f;
// Ball.
inline constexpr float kBallMass = 0.2f;
inline constexpr float kBallDrag = 0.5f;
inline constexpr float kBallBounciness = 0.0f;
inline constexpr float kBallFriction = 0.0f;
}  // namespace combat_physics

}  // namespace content

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/fighter/AnimationRescue.h"
#include "combat/input/IRimeholtInput.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Event.h"
#include "engine/tween/Tween.h"

namespace engine {
class Rigidbody;
class Collider;
}  // namespace engine

class BigSnowBall;

// One fighter on the field, the player's or a rival's: pushes a snowball, steers by its input,
// launches the ball, is knocked back by other fighters' balls, may be lifted back by the claw
// after a fall, and grows when it eliminates someone. It has no physics step of its own: the
// match manager and the player control drive UpdateStatus and UpdatePosition in the states
// they choose.
class HoldBigBallActor : public engine::Component {
 public:
  std::string PlayerName;
  std::int32_t Rank = 0;
  bool isDead = false;
  std::int32_t killCount = 0;
  std::int32_t LifeCount = 0;
  engine::Ref<BigSnowBall> heldBall;
  engine::Ref<HoldBigBallActor> lastBlowPlayer;
  engine::Event<> OnDead;
  engine::Event<engine::Vector3> OnJumping;  // the knock-back vector
  engine::Event<> OnLanding;
  engine::Event<std::int32_t> OnKillPlayer;  // the victim's kill count
  engine::Event<> OnHitSnowballToSnowball;
  engine::Event<> OnHitSnowballToPlayer;
  engine::Prefab snowBallPrefab;  // kept for the scene's sake; balls come from the pool
  engine::Ref<engine::Transform> snowBallHoldPos;
  engine::Ref<IRimeholtInput> input;  // found on the same object when not set
  float MoveSensitivity = 1;
  float RotateSensitivity = 1;
  float DefScale = 1;
  engine::Ref<AnimationRescue> RescueObject;
  engine::Ref<engine::Rigidbody> rigid;
  bool isStanding = true;
  bool isRescued = false;
  // The player's own fighter: its fall is heard as the player's, near and whole.
  bool heardAsPlayer = false;
  std::int32_t onGroundConditionLayerMask = 0;
  engine::RoutineHandle snowballMakingReserve;

  static constexpr float kFirstBallSize = 0.6f;
  static constexpr float kMinShotSize = 0.6f;
  static constexpr float kHeldGrowthRatio = 0.2f;
  static constexpr float kLaunchedGrowthRatio = 0.3f;
  static constexpr float kNewBallDelay = 0.5f;
  static constexpr float kNewBallDelayAfterHit = 1.5f;
  static constexpr float kHitThresholdPerScale = 0.4f;
  static constexpr float kBlowEffectSeconds = 1.6f;
  static constexpr float kGroundProbeRise = 0.1f;
  static constexpr float kGroundProbeLength = 0.2f;
  static constexpr float kStartHeading = 135.0f;
  static constexpr float kPushApart = 100.0f;
  static constexpr float kRescueDelay = 0.3f;
  static constexpr float kRescueSeconds = 2.0f;
  static constexpr float kRescueHeight = 4.0f;
  static constexpr float kGrowthPerKill = 0.5f;
  static constexpr float kGrowthSeconds = 0.3f;
  static constexpr float kLiftAfterGrowth = 0.01f;

  // The fighter's uniform scale (the x of its local scale).
  float ScaleFactor() const;

  void UpdateStatus();
  void UpdatePosition();
  void initAttitude();
  void SetSnowBall();
  void MakeSnowBall(float size, float delayTime);
  // The size of the oldest snowball-making still waiting for the fighter to stand, if any.
  std::optional<float> BallWaitingForGround() const;
  // Makes a ball of `size` once the fighter stands: the wait of MakeSnowBall without its delay.
  void MakeSnowBallOnGround(float size);
  // True when a shot must be refused.
  bool CanShoot() const;
  void Shoot();
  void ShootSnowBall();
  void OnOwnBallLost(BigSnowBall& ball);
  void OnHitBySnowBall(engine::Vector3 shotDir, float snowballSize, HoldBigBallActor* blowPlayer);
  void HitSnowballToEnemy();
  void HitSnowballToSnowball();
  void Init();
  void Destroy();

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine SnowBallMaking(float size, float delayTime);
  engine::Routine SnowBallOnGround(float size);
  void GiveSnowBall(float size);
  struct GroundWait;
  void StartRescue();
  void Die();
  void GrowAfterKill(std::int32_t victimKills);
  BigSnowBall* HeldBall() const;

  engine::Tween growth_;
  std::array<engine::Tween, 3> rescueMoves_;
  std::vector<std::pair<int, float>> groundWaits_;  // serial, size; oldest first
  int groundWaitSerial_ = 0;  // the claw's carry, along x, z and y
};

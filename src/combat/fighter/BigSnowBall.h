#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Rigidbody;
struct Collision;
class Collider;
class GameObject;
}  // namespace engine

class HoldBigBallActor;

// A fighter's snowball. Held, it sits on its fighter's hold anchor and grows as the fighter
// walks; launched, it rolls on in a straight line, still growing, until it hits something. It
// knocks fighters back, breaks or bounces against other balls, and returns to its pool when it
// breaks.
class BigSnowBall : public engine::Component {
 public:
  float SizeUpRatio = 0.2f;  // 0.2 while held, 0.3 once launched
  engine::Vector3 AccelDirection{};
  float Size = 0;  // also the ball's uniform scale
  engine::Ref<HoldBigBallActor> owner;
  engine::Ref<engine::Transform> mainCamera;
  engine::Ref<engine::Transform> modelTransform;
  float speed = 0.28f;  // distance per physics step along AccelDirection
  engine::Ref<engine::Transform> HolderAnchor;
  engine::Vector3 prevPos{};
  engine::Ref<engine::Rigidbody> rigid;
  bool isInited = false;

  // Growth per unit rolled is SizeUpRatio / (Size + kSizeGrowthBias).
  static constexpr float kSizeGrowthBias = 0.1f;
  // Degrees the model turns per unit rolled, for a ball of size 1.
  static constexpr float kRollDegreesPerUnit = 140.0f;
  // Ball-against-ball: with bounce, a ratio above this breaks the smaller ball; without, a
  // difference above this does.
  static constexpr float kBounceSizeRatio = 1.5f;
  static constexpr float kBreakSizeDifference = 0.2f;
  static constexpr float kKnockBackPerSize = 750.0f;
  static constexpr float kKnockBackLift = 0.7f;
  static constexpr float kCrashEffectSeconds = 0.7f;
  static constexpr float kCrashEffectScale = 0.3f;

  void Init(HoldBigBallActor& owner, engine::Transform& anchor, float size);
  void Move(const engine::Transform& holder);
  void UpdateRolling();
  void UpdateSize(float distance);
  void RollModel();
  void OnHitSnowBall(BigSnowBall& otherBall, const engine::Collision& collision);
  void OnHitPlayer(float size, engine::GameObject* player);
  void AttackedDirectlyBySnowball();
  void Bound(const engine::Collision& collision);
  void Crash();
  void OnExitField();

  // The knock-back a ball of `size` gives a fighter standing in unit direction `u` from the
  // ball's hit centre: pushed along u, lifted in proportion to the horizontal push.
  static engine::Vector3 KnockBack(float size, engine::Vector3 u);

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void ShowCrashEffect(float cameraOffsetScale);
  void ReturnToPool();
};

/*
 * Each physics step moves a ball, grows it by the distance covered and turns its model to match.
 * HolderAnchor pins the ball to its fighter, while a non-zero AccelDirection drives it forward. A
 * contact can end in Bound, which sets the ball loose but keeps it in play, or in Crash, which
 * puts it back in the pool. Both report to the owner through OnOwnBallLost, so a fighter whose
 * ball was still in hand can start a new one.
 */
#include "combat/fighter/BigSnowBall.h"

#include <algorithm>
#include <cmath>

#include "combat/pools/BasePoolMan.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameStateController.h"
#include "match/InitConfigManager.h"
#include "services/GameSounds.h"

using engine::Vector3;

namespace {

constexpr float kTiny = 1e-5f;

// Vectors too short to have a usable direction become zero, so callers push nowhere instead of
// dividing by almost nothing.
Vector3 NormalizedOrZero(Vector3 v) {
  float length = v.magnitude();
  return length <= kTiny ? Vector3::zero() : v / length;
}

}  // namespace

// For size 1 and u = (1, 0, 0) the scale is 2 * 750 = 1500 and the result (1500, 1050, 0). The y
// of u is ignored, so a hit from straight above gives no push.
Vector3 BigSnowBall::KnockBack(float size, Vector3 u) {
  const float scale = (size + 1) * kKnockBackPerSize;
  return scale * Vector3{u.x, kKnockBackLift * (std::fabs(u.x) + std::fabs(u.z)), u.z};
}

void BigSnowBall::Awake() {
  if (!rigid) rigid = GetComponent<engine::Rigidbody>();
}

void BigSnowBall::OnEnable() {
  // Balls are enabled again on each reuse, but the title subscription must be made once per
  // object.
  if (!isInited) {
    isInited = true;
    // No ball survives into the title.
    GameStateController::Title.OnStart().Subscribe(*this, [this] {
      if (gameObject().activeInHierarchy()) ReturnToPool();
    });
  }
  prevPos = transform().position();
  // A reused ball may still carry the direction of its last launch, which would set it rolling at
  // once.
  AccelDirection = Vector3::zero();
  if (rigid) {
    rigid->setVelocity(Vector3::zero());
    rigid->setAngularVelocity(Vector3::zero());
  }
  transform().setRotation(engine::Quaternion::identity());
}

// SizeUpRatio is left alone here; GiveSnowBall sets it right after this call.
void BigSnowBall::Init(HoldBigBallActor& owner_, engine::Transform& anchor, float size) {
  owner = &owner_;
  Move(anchor);
  prevPos = anchor.position();
  Size = size;
  transform().setLocalScale(size);
  HolderAnchor = &anchor;
}

void BigSnowBall::Move(const engine::Transform& holder) {
  transform().setPosition(holder.position());
  transform().setRotation(holder.rotation());
}

void BigSnowBall::FixedUpdate() {
  UpdateRolling();
  RollModel();
}

void BigSnowBall::UpdateRolling() {
  // Taken before any movement, because RollModel measures the travel of this step from it.
  prevPos = transform().position();
  if (HolderAnchor) Move(*HolderAnchor);
  if (AccelDirection.sqrMagnitude() > 0) {
    const Vector3 step = AccelDirection * speed;
    transform().setPosition(transform().position() + step);
    UpdateSize(step.magnitude());
  }
}

// Growth slows as the ball gets bigger: at ratio 0.3 a step of 0.28 adds 0.084 at size 0.9 but
// 0.04 at size 2. The bias keeps the division finite at size 0.
void BigSnowBall::UpdateSize(float distance) {
  Size += SizeUpRatio * distance / (Size + kSizeGrowthBias);
  transform().setLocalScale(Size);
}

void BigSnowBall::RollModel() {
  if (!modelTransform) return;
  const Vector3 moved = transform().position() - prevPos;
  const float length = moved.magnitude();
  // A ball of no size shows nothing to roll, and its turn per unit would be unbounded.
  if (length <= kTiny || Size <= kTiny) return;
  // The axis lies flat, at right angles to the travel. A move of 0.28 turns a ball of size 1 by
  // 39.2 degrees and one of size 2 by half that.
  const Vector3 axis = Vector3::Cross(Vector3::up(), moved / length);
  if (axis.sqrMagnitude() <= kTiny * kTiny) return;  // straight up or down: no roll
  const float degrees = length * kRollDegreesPerUnit / Size;
  modelTransform->setRotation(engine::Quaternion::AngleAxis(degrees, axis.normalized()) * modelTransform->rotation());
}

void BigSnowBall::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other) return;
  if (other->CompareTag("SnowBall")) {
    if (auto* ball = other->GetComponent<BigSnowBall>()) OnHitSnowBall(*ball, collision);
  } else if (other->CompareTag("Player")) {
    OnHitPlayer(Size, other);
  }
}

void BigSnowBall::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag("DeadArea")) Crash();
}

void BigSnowBall::OnHitSnowBall(BigSnowBall& otherBall, const engine::Collision& collision) {
  const float a = Size;
  const float b = otherBall.Size;
  // Both balls report the contact; it is heard once, the bigger pair the deeper.
  GameSounds::At(GameSounds::kBallBall, transform().position(), 0.6f, std::clamp(1.25f - 0.15f * (a + b), 0.7f, 1.2f));
  InitConfigManager* config = InitConfigManager::Instance();
  const bool bounce = config && config->EnableSnowballBounce();
  // Each ball decides only its own fate. With bounce, sizes 1 and 1.6 break the smaller and leave
  // the other untouched, while 1 and 1.4 bounce both.
  if (bounce) {
    if (b / a > kBounceSizeRatio) AttackedDirectlyBySnowball();
    else if (a / b > kBounceSizeRatio) return;
    else Bound(collision);
  } else {
    // A clearly larger ball survives; balls of near-equal size both break.
    if (a - b > kBreakSizeDifference) return;
    AttackedDirectlyBySnowball();
  }
}

void BigSnowBall::OnHitPlayer(float size, engine::GameObject* player) {
  if (!player || !owner) {
    // Nobody to credit (the owner left the match): the ball breaks without knocking back.
    Crash();
    return;
  }
  if (player == &owner->gameObject()) return;
  const Vector3 centre = transform().position() + 0.5f * transform().forward();
  const Vector3 u = NormalizedOrZero(player->transform().position() - centre);
  // The owner is told of the hit even when the fighter is too large for OnHitBySnowBall to move
  // it.
  if (auto* fighter = player->GetComponent<HoldBigBallActor>()) {
    fighter->OnHitBySnowBall(KnockBack(size, u), Size, owner.get());
    if (owner) owner->HitSnowballToEnemy();
  }
  Crash();
}

void BigSnowBall::AttackedDirectlyBySnowball() {
  if (owner) owner->OnOwnBallLost(*this);
  Crash();
}

void BigSnowBall::Bound(const engine::Collision& collision) {
  const Vector3 r = collision.relativeVelocity;
  const Vector3 n = NormalizedOrZero({-r.x, 0, -r.z});
  if (rigid) rigid->AddForce({400 * n.x, 520, 400 * n.z}, engine::ForceMode::Acceleration);
  // A ball with no direction of its own, such as a held one, needs one here or the reflection
  // below would have nothing to turn.
  if (AccelDirection.magnitude() < 0.1f) AccelDirection = {n.x, 1.3f, n.z};
  if (rigid) rigid->useGravity = true;
  if (collision.contactCount() > 0) {
    // Mirrors the direction about the contact: (1, 0, 0) against normal (-1, 0, 0) becomes (-1, 0,
    // 0).
    const Vector3 m = collision.GetContact(0).normal;
    AccelDirection = AccelDirection - 2 * Vector3::Dot(AccelDirection, m) * m;
  }
  if (owner) owner->OnOwnBallLost(*this);
  // With the anchor still set, the next physics step would snap the ball back to its fighter. The
  // owner is kept, so later hits still count for it.
  HolderAnchor = nullptr;
  ShowCrashEffect(transform().localScale().x);
}

// The effect comes first because it reads the ball's position and scale, and the owner is cleared
// last because it must still be told.
void BigSnowBall::Crash() {
  ShowCrashEffect(1);
  ReturnToPool();
  if (owner) owner->OnOwnBallLost(*this);
  owner = nullptr;
}

void BigSnowBall::OnExitField() { Crash(); }

void BigSnowBall::ShowCrashEffect(float cameraOffsetScale) {
  BasePoolMan* pools = BasePoolMan::Instance();
  if (!pools || !pools->crashEffectPool()) return;
  ParticleSysPool* effect = pools->crashEffectPool()->Get();
  if (!effect) return;
  const engine::Transform& anchor = transform().childCount() > 0 ? transform().GetChild(0) : transform();
  const Vector3 cameraForward = mainCamera ? mainCamera->forward() : Vector3::zero();
  const float scale = transform().localScale().x;
  // Shifted towards the camera so the effect shows in front of the ball; without a camera there is
  // no shift.
  effect->transform().setPosition(anchor.position() - cameraForward * cameraOffsetScale);
  effect->transform().setLocalScale(kCrashEffectScale * scale);
  effect->Play(kCrashEffectSeconds, pools->crashEffectPool(), nullptr);
}

void BigSnowBall::ReturnToPool() {
  BasePoolMan* pools = BasePoolMan::Instance();
  if (pools && pools->snowballPool()) pools->snowballPool()->Return(*this);
  else gameObject().SetActive(false);
}

/*
 * Takes a fighter through a match: walking, growing and launching a snowball, being hit, falling,
 * and being carried back or dying. UpdateStatus keeps isStanding current, and the ball routines
 * wait on that flag before GiveSnowBall hands over a pooled ball. heldBall alone marks a ball as
 * in hand; it is cleared on launch and before a hit breaks the ball, so that OnOwnBallLost does
 * not order a second replacement. Kills travel from the victim's Die through lastBlowPlayer to the
 * killer, who then grows.
 */
#include "combat/fighter/HoldBigBallActor.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "combat/pools/BasePoolMan.h"
#include "combat/fighter/BigSnowBall.h"
#include "combat/field/ScopeField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameStateController.h"
#include "services/GameSounds.h"

using engine::Quaternion;
using engine::Vector3;
using GSC = GameStateController;

namespace {

constexpr float kTiny = 1e-5f;

// Spherical interpolation of two vectors: the direction turns along the arc, the length goes
// linearly from one to the other.
Vector3 SlerpVector(Vector3 from, Vector3 to, float t) {
  t = engine::Mathf::Clamp01(t);
  if (t >= 1) return to;
  if (t <= 0) return from;
  const float la = from.magnitude();
  const float lb = to.magnitude();
  // A vector of almost no length has no direction to turn from or to, so a straight blend is used.
  if (la <= kTiny || lb <= kTiny) return Vector3::LerpUnclamped(from, to, t);
  const Vector3 a = from / la;
  const Vector3 b = to / lb;
  // Rounding can carry the dot product of two unit vectors just past 1, where acos would give NaN.
  const float cosine = engine::Mathf::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
  Vector3 direction;
  // For nearly parallel vectors the perpendicular part below would be mostly rounding error, and a
  // straight blend is as good as the arc.
  if (cosine > 0.9999f) {
    direction = Vector3::LerpUnclamped(a, b, t).normalized();
  } else {
    // What remains of b once its part along a is removed. Together with a it spans the plane of
    // the turn, so halfway from (0, 0, 1) to (1, 0, 0) gives about (0.71, 0, 0.71).
    Vector3 ortho = b - a * cosine;
    if (ortho.sqrMagnitude() <= kTiny * kTiny) {
      // Opposite directions: any perpendicular will do; turn about the vertical when possible.
      ortho = Vector3::Cross(Vector3::up(), a);
      if (ortho.sqrMagnitude() <= kTiny * kTiny) ortho = Vector3::Cross(Vector3::right(), a);
    }
    ortho = ortho.normalized();
    const float angle = std::acos(cosine) * t;
    direction = a * std::cos(angle) + ortho * std::sin(angle);
  }
  return direction * engine::Mathf::LerpUnclamped(la, lb, t);
}

bool InMenuState() {
  return GSC::NowStateIs(GSC::Title) || GSC::NowStateIs(GSC::SkinUI) || GSC::NowStateIs(GSC::GUIBtnSettings);
}

}  // namespace

float HoldBigBallActor::ScaleFactor() const { return transform().localScale().x; }

BigSnowBall* HoldBigBallActor::HeldBall() const { return heldBall.get(); }

// Each match is prepared by the countdown subscription and cleared up by the Back one, so the
// fighter object can serve several matches.
void HoldBigBallActor::Start() {
  if (!rigid) rigid = GetComponent<engine::Rigidbody>();
  if (!input) input = GetComponent<IRimeholtInput>();
  onGroundConditionLayerMask = engine::LayerMask::GetMask("FieldCollider");

  GSC::CountDown.OnStart().Subscribe(*this, [this] { Init(); });
  OnKillPlayer.Subscribe(*this, [this](std::int32_t victimKills) { GrowAfterKill(victimKills); });
  GSC::Back.OnStart().Subscribe(*this, [this] {
    try {
      if (BigSnowBall* ball = HeldBall()) {
        if (ball->gameObject().activeSelf()) {
          if (BasePoolMan* pools = BasePoolMan::Instance(); pools && pools->snowballPool())
            pools->snowballPool()->Return(*ball);
        }
      }
      // Forgotten also when the title has already put it back: a ball left in the pool but
      // still held would be shared with whoever takes it next, and this fighter would never
      // be given a new one.
      heldBall = nullptr;
      // Stops only the routine MakeSnowBall started last, since a newer one overwrites the handle
      // and MakeSnowBallOnGround keeps none.
      if (!isDead) StopCoroutine(snowballMakingReserve);
      // A rescue under way ends with a match left for the title: the claw would otherwise carry
      // the fighter across the title and let it go there, no longer held still.
      if (isRescued) {
        // The last move would clear isRescued and send the claw off on completion; ending the
        // moves early means doing both here.
        for (engine::Tween& move : rescueMoves_) move.Kill();
        isRescued = false;
        if (RescueObject) RescueObject->Bye();
      }
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("HoldBigBallActor: returning the held ball failed: ") + e.what());
    }
  });
}

void HoldBigBallActor::UpdateStatus() {
  const Vector3 origin = transform().position() + Vector3{0, kGroundProbeRise, 0};
  const bool hit = ScopeField::ProbeGround(origin, Vector3::down(), kGroundProbeLength, onGroundConditionLayerMask);
  // Only the change from air to ground counts as a landing. The volume grows with the fighter: 0.6
  // at scale 1, and full from scale 5 upwards.
  if (hit && !isStanding) {
    GameSounds::At(GameSounds::kLand, transform().position(), std::clamp(0.5f + 0.1f * ScaleFactor(), 0.5f, 1.0f));
    OnLanding.Invoke();
    if (!HeldBall()) MakeSnowBall(0, kNewBallDelay);
  }
  // Stored after the comparison above, which needs the previous value. Turning true also releases
  // the ball routines that wait for ground.
  isStanding = hit;
}

void HoldBigBallActor::UpdatePosition() {
  // The rescue moves own the position until the claw lets go.
  if (isRescued) return;
  BigSnowBall* ball = HeldBall();
  // A growing ball slows its fighter: the factor is 2 with a ball of size 0, 1.2 at size 0.8, and
  // nears 1 for huge ones. Empty hands walk at 2.
  const float k = ball ? 1 + 0.2f / (ball->Size + 0.2f) : 2.0f;
  const Vector3 d = input ? input->Direction() : Vector3::zero();
  // Squares x and y but keeps their sign, so an input of -0.5 becomes -0.25 and small tilts steer
  // finely; z passes through unchanged.
  const Vector3 v{d.x * std::fabs(d.x), d.y * std::fabs(d.y), d.z};
  if (v.sqrMagnitude() <= 0) return;

  // One vector gives both heading and pace: its direction lies part of the way from the current
  // heading to the input, and its length scales the step below.
  const Vector3 f = SlerpVector(transform().forward(), v, RotateSensitivity);
  // A vector of almost no length cannot define a rotation, so the old heading stays.
  if (f.sqrMagnitude() > kTiny * kTiny) transform().setRotation(Quaternion::LookRotation(f, Vector3::up()));

  const float s = ScaleFactor();
  const Vector3 p0 = transform().position();
  // Larger fighters take longer steps, 1.2 times as long at scale 2. The step is per call and not
  // scaled by frame time.
  transform().setPosition(p0 + f * (k * MoveSensitivity * (1 + 0.2f * (s - 1))));
  if (ball) {
    // The held ball grows by the ground really covered, counted 1.5 times at scale 2. This is
    // where a ball in hand gets its growth, as it has no direction of its own to roll along.
    const float distance = (transform().position() - p0).magnitude() * (1 + 0.5f * (s - 1));
    ball->UpdateSize(distance);
  }
}

// Setting the scale back to DefScale also drops the growth gained from kills.
void HoldBigBallActor::initAttitude() {
  transform().setPosition(Vector3::zero());
  transform().setRotation(Quaternion::Euler(0, kStartHeading, 0));
  transform().setLocalScale(DefScale);
}

void HoldBigBallActor::SetSnowBall() { MakeSnowBall(kFirstBallSize, kNewBallDelay); }

void HoldBigBallActor::MakeSnowBall(float size, float delayTime) {
  snowballMakingReserve = StartCoroutine(SnowBallMaking(size, delayTime));
}

// Listed while it waits for the fighter to stand: a routine that outlives its match (the one a
// fall started is not stopped when the match ends) gives the next match's fighter its ball, and
// a replay of that match must start with it too. It leaves the list however the routine ends.
struct HoldBigBallActor::GroundWait {
  // The fighter may be destroyed before the routine ends, so the destructor tests this reference
  // before touching the list.
  engine::Ref<HoldBigBallActor> self;
  // Waits can end in any order, so an entry is found by its own number and not by its place in the
  // list.
  int serial;
  GroundWait(HoldBigBallActor& fighter, float size) : self(&fighter), serial(++fighter.groundWaitSerial_) {
    fighter.groundWaits_.emplace_back(serial, size);
  }
  // A copy would remove the entry in its own destructor while the original was still waiting.
  GroundWait(const GroundWait&) = delete;
  GroundWait& operator=(const GroundWait&) = delete;
  ~GroundWait() {
    if (!self) return;
    auto& waits = self->groundWaits_;
    waits.erase(std::remove_if(waits.begin(), waits.end(), [this](const auto& w) { return w.first == serial; }), waits.end());
  }
};

engine::Routine HoldBigBallActor::SnowBallMaking(float size, float delayTime) {
  co_await engine::Wait::Seconds(delayTime);
  // Created after the delay, so a ball still in its delay is not listed. It must stay a named
  // local to live until the routine ends.
  GroundWait listed(*this, size);
  co_await engine::Wait::Until([this] { return isStanding; });
  GiveSnowBall(size);
}

engine::Routine HoldBigBallActor::SnowBallOnGround(float size) {
  GroundWait listed(*this, size);
  co_await engine::Wait::Until([this] { return isStanding; });
  GiveSnowBall(size);
}

std::optional<float> HoldBigBallActor::BallWaitingForGround() const {
  if (groundWaits_.empty()) return std::nullopt;
  // Entries are added at the back and removal keeps their order, so the front one has waited
  // longest.
  return groundWaits_.front().second;
}

void HoldBigBallActor::MakeSnowBallOnGround(float size) { StartCoroutine(SnowBallOnGround(size)); }

void HoldBigBallActor::GiveSnowBall(float size) {
  // Checked only now because things can change during the wait. Several routines may be under way,
  // for instance after a landing; the first gives the ball and the others find one held.
  if (HeldBall() || InMenuState()) return;
  BasePoolMan* pools = BasePoolMan::Instance();
  if (!pools || !pools->snowballPool() || !snowBallHoldPos) return;
  BigSnowBall* ball = pools->snowballPool()->Get();
  if (!ball) return;
  heldBall = ball;
  ball->Init(*this, *snowBallHoldPos, size);
  // A pooled ball may still have the launched ratio from its last use.
  ball->SizeUpRatio = kHeldGrowthRatio;
}

// True means the shot is refused: there is no ball, or it is smaller than kMinShotSize. Shoot
// returns on true.
bool HoldBigBallActor::CanShoot() const {
  BigSnowBall* ball = HeldBall();
  return !ball || ball->Size < kMinShotSize;
}

void HoldBigBallActor::Shoot() {
  if (CanShoot()) return;
  ShootSnowBall();
  // In the countdown ShootSnowBall leaves the ball in hand, and this routine then gives nothing if
  // it is still held.
  MakeSnowBall(0, kNewBallDelay);
}

void HoldBigBallActor::ShootSnowBall() {
  BigSnowBall* ball = HeldBall();
  if (GSC::NowStateIs(GSC::CountDown) || !ball) return;
  const Vector3 forward = transform().forward();
  // From here UpdateRolling carries the ball along this direction; a unit vector makes its pace
  // depend on the ball's speed alone.
  ball->AccelDirection = forward.magnitude() <= kTiny ? Vector3::zero() : forward.normalized();
  if (ball->rigid) ball->rigid->useGravity = true;
  // While the anchor is set, each physics step would pull the ball back to the hand. The owner
  // stays set so that a later hit is credited.
  ball->HolderAnchor = nullptr;
  ball->SizeUpRatio = kLaunchedGrowthRatio;
  heldBall = nullptr;
  GameSounds::Launch(ball->Size, ball->transform().position());
}

void HoldBigBallActor::OnOwnBallLost(BigSnowBall& ball) {
  // A launched ball is already forgotten and its replacement ordered, so its end changes nothing
  // here.
  if (heldBall.get() != &ball) return;
  heldBall = nullptr;
  MakeSnowBall(0, kNewBallDelay);
}

void HoldBigBallActor::OnHitBySnowBall(Vector3 shotDir, float snowballSize, HoldBigBallActor* blowPlayer) {
  // The bigger the fighter, the bigger the ball needed to move it. A ball below the limit leaves
  // no trace: no push, no lost ball and no change of lastBlowPlayer.
  if (snowballSize < kHitThresholdPerScale * ScaleFactor()) return;
  if (rigid) rigid->AddForce(shotDir, engine::ForceMode::Acceleration);
  GameSounds::Hit(shotDir.magnitude(), transform().position());
  OnJumping.Invoke(shotDir);
  if (BasePoolMan* pools = BasePoolMan::Instance(); pools && pools->blowEffectPool()) {
    if (ParticleSysPool* effect = pools->blowEffectPool()->Get()) {
      effect->transform().setPosition(transform().position());
      effect->Play(kBlowEffectSeconds, pools->blowEffectPool(), &transform());
    }
  }
  if (BigSnowBall* ball = HeldBall()) {
    // Cleared before Crash, which calls OnOwnBallLost; otherwise that would start a second routine
    // with the ordinary delay besides the one below.
    heldBall = nullptr;
    ball->Crash();
    MakeSnowBall(0, kNewBallDelayAfterHit);
  }
  lastBlowPlayer = blowPlayer;
}

void HoldBigBallActor::HitSnowballToEnemy() { OnHitSnowballToPlayer.Invoke(); }

void HoldBigBallActor::HitSnowballToSnowball() { OnHitSnowballToSnowball.Invoke(); }

void HoldBigBallActor::Init() {
  isDead = false;
  // Starting as standing keeps the first ground probe from counting as a landing.
  isStanding = true;
  killCount = 0;
}

void HoldBigBallActor::Destroy() { engine::Destroy(gameObject()); }

void HoldBigBallActor::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& go = other.gameObject();
  if (go.CompareTag("DeadArea")) {
    // One fall is one fall: a fighter with several colliders enters the dead area once per
    // collider, and a fighter being carried back or already out cannot fall again.
    if (isRescued || isDead) return;
    engine::Log::Info("Dead");
    if (heardAsPlayer) {
      GameSounds::Play(GameSounds::kPlayerFall);
    } else {
      GameSounds::At(GameSounds::kFighterOut, transform().position());
    }
    // With LifeCount 1 the first fall is rescued and leaves 0, and the next one is final.
    if (LifeCount > 0) StartRescue();
    else Die();
  } else if (go.CompareTag("Player")) {
    if (&go == &gameObject()) return;
    if (rigid) {
      // The push grows with the distance between the two centres, as the offset is not normalised.
      rigid->AddForce((transform().position() - go.transform().position()) * kPushApart,
                      engine::ForceMode::Acceleration);
    }
  }
}

void HoldBigBallActor::StartRescue() {
  --LifeCount;
  isRescued = true;
  // Keeps gravity and collisions from working against the moves that carry the fighter back.
  if (rigid) rigid->isKinematic = true;
  rescueMoves_[0] =
      engine::Tween::MoveX(transform(), 0, kRescueSeconds).SetDelay(kRescueDelay).SetEase(engine::Ease::InOutQuint);
  rescueMoves_[1] =
      engine::Tween::MoveZ(transform(), 0, kRescueSeconds).SetDelay(kRescueDelay).SetEase(engine::Ease::InOutQuint);
  // All three moves share one delay and duration, so the end of this one stands for the whole
  // rescue.
  rescueMoves_[2] = engine::Tween::MoveY(transform(), kRescueHeight, kRescueSeconds)
      .SetDelay(kRescueDelay)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([this] {
        if (rigid) rigid->isKinematic = false;
        isRescued = false;
        if (RescueObject) RescueObject->Bye();
      });
  if (RescueObject) RescueObject->Rescue();
  GameSounds::At(GameSounds::kRescue, transform().position());
}

void HoldBigBallActor::Die() {
  // The victim's own kills are passed on because they set how much the killer grows. A fighter
  // that no ball has moved credits nobody.
  if (HoldBigBallActor* killer = lastBlowPlayer.get()) killer->OnKillPlayer.Invoke(killCount);
  isDead = true;
  OnDead.Invoke();
}

void HoldBigBallActor::GrowAfterKill(std::int32_t victimKills) {
  ++killCount;
  // A growth still under way is finished first, so two quick kills add up in full.
  growth_.Kill(true);
  // A victim without kills adds kGrowthPerKill once, one with 3 kills adds it 4 times. The scale
  // must be read after the earlier growth is finished, or the part still to come would be lost.
  const float target = ScaleFactor() + kGrowthPerKill * static_cast<float>(victimKills + 1);
  growth_ = engine::Tween::Scale(transform(), target, kGrowthSeconds)
                .SetEase(engine::Ease::OutBack)
                .OnComplete([this] { transform().setPosition(transform().position() + Vector3{0, kLiftAfterGrowth, 0}); });
}

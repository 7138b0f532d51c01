#include "debug/Autopilot.h"

#include <limits>

#include "combat/fighter/BigSnowBall.h"
#include "combat/field/ScopeField.h"
#include "combat/field/ScopeFieldMan.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "combat/input/PlayerTape.h"
#include "engine/core/Scene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"

namespace debug {

using engine::Random;
using engine::Vector3;
using GSC = GameStateController;

HoldBigBallActor* NPCHuntRivalActor::Target() const {
  HoltPlayManager* match = HoltPlayManager::Instance();
  if (!match || !character) return nullptr;
  HoldBigBallActor* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto& ref : match->ActiveEnemies) {
    HoldBigBallActor* rival = ref.get();
    if (!rival || rival->isDead || !rival->gameObject().activeInHierarchy()) continue;
    float d = Vector3::Distance(rival->transform().position(), character->transform().position());
    if (d < best) {
      best = d;
      nearest = rival;
    }
  }
  return nearest;
}

namespace {

Vector3 Level(Vector3 v) { return {v.x, 0, v.z}; }

// A ball rolling on its own: launched, not held.
bool Rolling(const BigSnowBall& ball) {
  return !ball.HolderAnchor && ball.AccelDirection.sqrMagnitude() > 0 && ball.gameObject().activeInHierarchy();
}

}  // namespace

void NPCPilotActor::Init(RimeholtInput& in, HoldBigBallActor& ch, int mask) {
  NPCHuntRivalActor::Init(in, ch, mask);
  UpdateIntervalTime = kThinkSeconds;
}

void NPCPilotActor::Update() {
  timer += engine::Time::deltaTime();
  if (timer >= UpdateIntervalTime) {
    timer = 0;
    UpdateAiStatus();
    ThoughtShooting();
  }
  AvoidFalling();
}

void NPCPilotActor::UpdateAiStatus() {
  UpdateIntervalTime = kThinkSeconds;
  if (!character || Evade()) return;
  BigSnowBall* ball = character->heldBall.get();
  HoldBigBallActor* target = Target();
  if (ball && target && ball->Size >= kReadySize) {
    const Vector3 to = Level(target->transform().position() - character->transform().position());
    if (to.magnitude() > 1e-4f) {
      SetDirection(to.normalized());
      return;
    }
  }
  RollUp();
}

bool NPCPilotActor::GroundAt(Vector3 at) const {
  return ScopeField::ProbeGround(at + Vector3{0, 0.5f, 0}, Vector3::down(), 1, layerMask);
}

bool NPCPilotActor::Evade() {
  const Vector3 here = character->transform().position();
  BigSnowBall* mine = character->heldBall.get();
  // The soonest threat: where it comes from, the way it goes, how big it is.
  float soonest = kThreatSeconds;
  Vector3 from{}, way{};
  float size = 0;
  auto consider = [&](Vector3 origin, Vector3 direction, float ballSize, float lead) {
    const Vector3 d = Level(direction);
    if (d.magnitude() < 1e-4f) return;
    const Vector3 n = d.normalized();
    const Vector3 r = Level(here - origin);
    const float along = Vector3::Dot(r, n);
    if (along <= 0) return;
    const float seconds = along / kBallSpeed + lead;
    const float aside = (r - n * along).magnitude();
    if (seconds < soonest && aside < ballSize * 0.5f + kThreatClearance) {
      soonest = seconds;
      from = origin;
      way = n;
      size = ballSize;
    }
  };
  if (engine::Scene* scene = engine::Scene::Active()) {
    for (BigSnowBall* ball : scene->FindObjectsOfType<BigSnowBall>()) {
      if (ball == mine || ball->owner.get() == character.get() || !Rolling(*ball)) continue;
      consider(ball->transform().position(), ball->AccelDirection, ball->Size, 0);
    }
  }
  // A rival facing this way with a ball it may launch any moment.
  if (HoltPlayManager* match = HoltPlayManager::Instance()) {
    for (const auto& ref : match->ActiveEnemies) {
      HoldBigBallActor* rival = ref.get();
      if (!rival || rival->isDead) continue;
      BigSnowBall* ball = rival->heldBall.get();
      if (!ball || ball->Size < 1.5f) continue;
      const Vector3 to = Level(here - rival->transform().position());
      if (to.magnitude() > 12 || Vector3::Dot(to.normalized(), Level(rival->transform().forward()).normalized()) < 0.9f) continue;
      consider(rival->transform().position(), rival->transform().forward(), ball->Size, 0.2f);
    }
  }
  if (way.sqrMagnitude() == 0) return false;
  if (mine && mine->Size > size + 0.3f) {
    // Met head on, the bigger ball survives and the other breaks.
    const Vector3 toward = Level(from - here);
    if (toward.magnitude() > 1e-4f) SetDirection(toward.normalized());
    return true;
  }
  const Vector3 across{-way.z, 0, way.x};
  const float side = Vector3::Dot(Level(here - from), across) >= 0 ? 1.0f : -1.0f;
  const Vector3 first = across * side;
  SetDirection(GroundAt(here + first * 3) || !GroundAt(here - first * 3) ? first : first * -1.0f);
  return true;
}

void NPCPilotActor::RollUp() {
  Vector3 centre{};
  if (ScopeFieldMan* fields = ScopeFieldMan::Instance(); fields && fields->currentField)
    centre = fields->currentField->transform().position();
  const Vector3 here = character->transform().position();
  const Vector3 out = Level(here - centre);
  const float r = out.magnitude();
  const Vector3 radial = r > 0.5f ? out / r : Level(character->transform().forward()).normalized();
  Vector3 way = Vector3{-radial.z, 0, radial.x} + radial * ((kRingRadius - r) * 0.4f);
  if (HoltPlayManager* match = HoltPlayManager::Instance()) {
    for (const auto& ref : match->ActiveEnemies) {
      HoldBigBallActor* rival = ref.get();
      if (!rival || rival->isDead) continue;
      const Vector3 away = Level(here - rival->transform().position());
      const float d = away.magnitude();
      if (d > 1e-3f && d < 6) way += away / (d * d) * 3.0f;
    }
  }
  if (way.magnitude() > 1e-4f) SetDirection(way.normalized());
}

void NPCPilotActor::ThoughtShooting() {
  if (!character) return;
  BigSnowBall* ball = character->heldBall.get();
  HoltPlayManager* match = HoltPlayManager::Instance();
  if (!ball || !match || ball->Size < kReadySize) return;
  const Vector3 here = character->transform().position();
  const Vector3 ahead = Level(character->transform().forward()).normalized();
  for (const auto& ref : match->ActiveEnemies) {
    HoldBigBallActor* rival = ref.get();
    if (!rival || rival->isDead || !rival->gameObject().activeInHierarchy()) continue;
    const Vector3 to = Level(rival->transform().position() - here);
    const float d = to.magnitude();
    if (d < 1e-3f || d > kShotRange) continue;
    if (Vector3::Dot(to / d, ahead) > kShotCosine) {
      Launch();
      return;
    }
  }
}

void NPCNoviceActor::Update() {
  timer += engine::Time::deltaTime();
  if (timer >= UpdateIntervalTime) {
    timer -= UpdateIntervalTime;
    UpdateAiStatus();
    ThoughtShooting();
  }
  edgeTimer_ += engine::Time::deltaTime();
  if (edgeTimer_ >= kEdgeLookSeconds) {
    edgeTimer_ = 0;
    AvoidFalling();
  }
}

void NPCNoviceActor::UpdateAiStatus() {
  UpdateIntervalTime = Random::Range(0.8f, 1.6f);
  HoldBigBallActor* target = Target();
  if (!character || !target || Random::value() < 0.3f) {
    // Now and then it just rolls its ball about.
    const float keep = UpdateIntervalTime;
    WanderDecision();
    UpdateIntervalTime = keep;
    return;
  }
  Vector3 toTarget = target->transform().position() - character->transform().position();
  toTarget.y = 0;
  if (toTarget.magnitude() < 1e-5f) return;
  const float off = Random::Range(-kAimError, kAimError);
  SetDirection(engine::Quaternion::AngleAxis(off, Vector3::up()) * toTarget.normalized());
}

void NPCNoviceActor::ThoughtShooting() {
  if (!character) return;
  BigSnowBall* ball = character->heldBall.get();
  HoldBigBallActor* target = Target();
  if (!ball || !target || ball->Size < Random::Range(2.2f, 3.2f)) return;
  const Vector3 t = (target->transform().position() - character->transform().position()).normalized();
  if (Vector3::Dot(t, character->transform().forward()) > 0.85f) Launch();
}

Autopilot& Autopilot::Attach(HoldBigBallActor& player) {
  if (auto* existing = player.GetComponent<Autopilot>()) return *existing;
  return player.gameObject().AddComponent<Autopilot>();
}

void Autopilot::Start() {
  started_ = true;
  character = GetComponent<HoldBigBallActor>();
  layerMask = engine::LayerMask::GetMask("FieldCollider");
  TakeOver();
  ChoosePilot();
  GSC::CountDown.OnStart().Subscribe(*this, [this] { ChoosePilot(); });
}

const char* Autopilot::NameOf(Style style) { return style == Style::Novice ? "novice" : "autopilot"; }

Autopilot::Style Autopilot::StyleNamed(const std::string& name) {
  return name == "novice" ? Style::Novice : Style::Autopilot;
}

void Autopilot::ChoosePilot() {
  if (style == Style::Novice) {
    pilot_ = std::make_unique<NPCNoviceActor>();
  } else {
    pilot_ = std::make_unique<NPCPilotActor>();
  }
  Direction(Vector3{});
  // Launches go through the player's tape as they are decided; during a replay the pilot's own
  // are dropped and the recorded ones go out at the end of its update (see Update).
  pilot_->launch = [this] {
    if (PlayerTape::mode() != PlayerTape::Mode::Play && PlayerTape::Launch(true, PlayerTape::Source::Autopilot) &&
        character) {
      character->Shoot();
    }
  };
  if (character) pilot_->Init(*this, *character, layerMask);
}

void Autopilot::Update() {
  if (!pilot_ || !character) return;
  // The pilot's steering and launches go through the player's tape like a person's: a replay
  // flies the pilot as recorded (it still thinks, drawing from the random source as it did),
  // but steers and launches with what the file holds.
  pilot_->Update();
  Direction(PlayerTape::Steer(Direction()));
  // Nothing after the pilot's launch in its update reads the ball, so the recorded launch may
  // go out here.
  if (PlayerTape::mode() == PlayerTape::Mode::Play && PlayerTape::Launch(false, PlayerTape::Source::Autopilot)) {
    character->Shoot();
  }
}

void Autopilot::OnEnable() {
  // The first time, Start takes over once the fighter is found.
  if (started_) TakeOver();
}

void Autopilot::OnDisable() {
  if (!character) return;
  if (character->input == this) character->input = playerInput_;
  Direction(Vector3{});
}

void Autopilot::TakeOver() {
  if (!character || character->input == this) return;
  playerInput_ = character->input;
  // A fighter that has not looked for its input yet would find it on its object later; keep
  // that one to hand back.
  if (!playerInput_) {
    for (IRimeholtInput* other : gameObject().GetComponents<IRimeholtInput>()) {
      if (other != this) {
        playerInput_ = other;
        break;
      }
    }
  }
  character->input = this;
}

}  // namespace debug

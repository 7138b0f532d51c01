#include "debug/Autopilot.h"

#include <limits>

#include "combat/fighter/BigSnowBall.h"
#include "combat/fighter/HoldBigBallActor.h"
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
  if (Vector3::Dot(t, character->transform().forward()) > 0.85f) character->Shoot();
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

void Autopilot::ChoosePilot() {
  if (style == Style::Novice) {
    pilot_ = std::make_unique<NPCNoviceActor>();
  } else if (Random::value() < huntChance) {
    pilot_ = std::make_unique<NPCHuntRivalActor>();
  } else {
    pilot_ = std::make_unique<NPCRandomWalkMan>();
  }
  Direction(Vector3{});
  if (character) pilot_->Init(*this, *character, layerMask);
}

void Autopilot::Update() {
  if (pilot_ && character) pilot_->Update();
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

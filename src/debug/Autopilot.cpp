#include "debug/Autopilot.h"

#include <limits>

#include "combat/fighter/BigSnowBall.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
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
  if (Random::value() < huntChance) {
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

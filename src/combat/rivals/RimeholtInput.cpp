#include "combat/rivals/RimeholtInput.h"

#include "combat/field/ScopeField.h"
#include "combat/fighter/BigSnowBall.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "match/HoltPlayManager.h"

using engine::Random;
using engine::Vector3;

namespace {

bool GroundBelow(Vector3 at, float length, int layerMask) {
  return ScopeField::ProbeGround(at, Vector3::down(), length, layerMask);
}

Vector3 TurnLeftQuarter(Vector3 d) { return {-d.z, d.y, d.x}; }
Vector3 TurnRightQuarter(Vector3 d) { return {d.z, d.y, -d.x}; }

}  // namespace

void NPCRandomWalkMan::Init(RimeholtInput& in, HoldBigBallActor& ch, int mask) {
  input = &in;
  character = &ch;
  layerMask = mask;
  UpdateIntervalTime = Random::Range(1.0f, 2.5f);
}

Vector3 NPCRandomWalkMan::GetDirection() const { return input ? input->Direction() : Vector3{}; }

void NPCRandomWalkMan::SetDirection(Vector3 d) {
  if (input) input->Direction(d);
}

void NPCRandomWalkMan::Launch() {
  if (launch) launch();
  else if (character) character->Shoot();
}

void NPCRandomWalkMan::Update() {
  timer += engine::Time::deltaTime();
  if (timer >= UpdateIntervalTime) {
    timer -= UpdateIntervalTime;
    UpdateAiStatus();
    ThoughtShooting();
  }
  AvoidFalling();
}

void NPCRandomWalkMan::WanderDecision() {
  UpdateIntervalTime = Random::Range(0.7f, 2.5f);
  const float x = Random::Range(-1.0f, 1.0f);
  const float z = Random::Range(-1.0f, 1.0f);
  SetDirection(Vector3{x, 0, z}.normalized() * Random::Range(0.2f, 1.0f));
}

void NPCRandomWalkMan::UpdateAiStatus() { WanderDecision(); }

void NPCRandomWalkMan::ThoughtShooting() {
  if (!character) return;
  BigSnowBall* ball = character->heldBall.get();
  if (ball && ball->Size > Random::Range(1.0f, 2.5f)) Launch();
}

void NPCRandomWalkMan::AvoidFalling() {
  if (!character) return;
  Vector3 d = GetDirection();
  if (d.magnitude() == 0) return;
  const Vector3 n = d.magnitude() > 1e-5f ? d.normalized() : Vector3{};
  const engine::Transform& body = character->transform();
  const Vector3 p = body.position() + Vector3{0, 0.5f, 0};
  const Vector3 r = body.right();

  const bool front = GroundBelow(p + 5 * n, 1, layerMask);
  const bool left = GroundBelow(p + 2 * n - 3 * r, 1, layerMask);
  const bool right = GroundBelow(p + 2 * n + 3 * r, 1, layerMask);
  if (front || left || right) {
    if (!front) {
      d = Random::value() < 0.5f ? TurnLeftQuarter(d) : TurnRightQuarter(d);
      timer = 0;
    }
    // Either side alone turns the same small way.
    if (left != right) d = leftTurn * d;
    SetDirection(d);
    return;
  }
  const bool farFront = GroundBelow(p + 10 * n, 10, layerMask);
  const bool farLeft = GroundBelow(p + 7 * n - 6 * r, 10, layerMask);
  const bool farRight = GroundBelow(p + 7 * n + 6 * r, 10, layerMask);
  if (!farFront && !farLeft && !farRight) {
    d = engine::Quaternion::AngleAxis(90, Vector3::up()) * d;
  } else if (farLeft != farRight) {
    d = (farLeft ? leftTurn : rightTurn) * d;
  }
  SetDirection(d);
}

HoldBigBallActor* NPCAttackActor::Target() const {
  HoltPlayManager* match = HoltPlayManager::Instance();
  return match ? match->Player() : nullptr;
}

void NPCAttackActor::UpdateAiStatus() {
  if (!character) return;
  BigSnowBall* ball = character->heldBall.get();
  HoldBigBallActor* target = Target();
  // Without a ball, or with nobody to hunt, it wanders.
  if (!ball || !target) {
    WanderDecision();
    return;
  }
  const Vector3 here = character->transform().position();
  if (ball->Size >= Random::Range(1.5f, 2.5f)) {
    UpdateIntervalTime = Random::Range(0.1f, 0.7f);
    Vector3 toTarget = target->transform().position() - here;
    toTarget.y = 0;
    SetDirection(toTarget.normalized());
    return;
  }
  UpdateIntervalTime = Random::Range(1.0f, 2.5f);
  if (Vector3::Distance(here, target->transform().position()) < 3) {
    const float jx = Random::Range(-0.3f, 0.3f);
    const float jz = Random::Range(-0.3f, 0.3f);
    // Level, like the charge: the fighter moves along its steering by its transform, so a
    // vertical part (a rival knocked above or below its target) would carry it into the air.
    Vector3 away = here - target->transform().position();
    away.y = 0;
    SetDirection(away + Vector3{jx, 0, jz});
  } else {
    WanderDecision();
  }
}

void NPCAttackActor::ThoughtShooting() {
  if (!character) return;
  BigSnowBall* ball = character->heldBall.get();
  if (!ball || ball->Size < Random::Range(1.5f, 2.5f)) return;
  if (HoldBigBallActor* target = Target()) {
    Vector3 t = (target->transform().position() - character->transform().position()).normalized();
    if (Vector3::Dot(t, character->transform().forward()) > 0.95f) Launch();
  }
  UpdateIntervalTime = Random::Range(1.0f, 2.5f);
}

void NPCStayActor::Update() { SetDirection({}); }

void RimeholtInput::ChangeAI(AiType type) {
  if (type == AiType::Random) type = Random::Range(0, 2) == 0 ? AiType::RandomWalk : AiType::AttackPlayer;
  switch (type) {
    case AiType::AttackPlayer: ai_ = std::make_unique<NPCAttackActor>(); break;
    case AiType::RandomWalk: ai_ = std::make_unique<NPCRandomWalkMan>(); break;
    case AiType::Stay: ai_ = std::make_unique<NPCStayActor>(); break;
    default: return;  // an unknown value keeps the current behaviour
  }
  aiType_ = type;
  if (character) ai_->Init(*this, *character, layerMask);
}

void RimeholtInput::Start() {
  character = GetComponent<HoldBigBallActor>();
  layerMask = engine::LayerMask::GetMask({"FieldCollider"});
  ChangeAI(AiType::Random);
}

void RimeholtInput::Update() {
  if (ai_) ai_->Update();
}

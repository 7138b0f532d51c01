#pragma once

#include <functional>
#include <memory>

#include "combat/input/IRimeholtInput.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class HoldBigBallActor;
class RimeholtInput;

// Wanders at random, probing the ground ahead and turning away from the edge; now and then it
// launches a big enough ball. The other behaviours build on it.
class NPCRandomWalkMan {
 public:
  virtual ~NPCRandomWalkMan() = default;

  float UpdateIntervalTime = 2;
  // Takes the behaviour's launches instead of the fighter, when set: the autopilot passes them
  // on through the player's tape.
  std::function<void()> launch;

  virtual void Init(RimeholtInput& input, HoldBigBallActor& character, int layerMask);
  virtual void Update();
  virtual void UpdateAiStatus();
  virtual void ThoughtShooting();

  float Timer() const { return timer; }

 protected:
  void WanderDecision();
  void AvoidFalling();
  void SetDirection(engine::Vector3 d);
  void Launch();
  engine::Vector3 GetDirection() const;

  engine::Ref<RimeholtInput> input;
  float timer = 0;
  engine::Ref<HoldBigBallActor> character;
  int layerMask = 0;
  engine::Quaternion leftTurn = engine::Quaternion::AngleAxis(5, engine::Vector3::up());
  engine::Quaternion rightTurn = engine::Quaternion::AngleAxis(-5, engine::Vector3::up());
};

// Hunts the player: charges once its ball is big, backs away while it is small.
class NPCAttackActor : public NPCRandomWalkMan {
 public:
  void UpdateAiStatus() override;
  void ThoughtShooting() override;

 protected:
  // Whom it hunts: the match's player.
  virtual HoldBigBallActor* Target() const;
};

// Stands still: no probing, no shots.
class NPCStayActor : public NPCRandomWalkMan {
 public:
  void Update() override;
};

// A rival's steering input, filled by its current behaviour.
class RimeholtInput : public IRimeholtInput {
 public:
  enum class AiType : int { Random = 0, Stay = 1, RandomWalk = 2, AttackPlayer = 3 };

  int layerMask = 0;
  engine::Ref<HoldBigBallActor> character;

  void ChangeAI(AiType type);
  // The behaviour chosen last (Random is resolved to the one it drew).
  AiType aiType() const { return aiType_; }
  NPCRandomWalkMan* ai() const { return ai_.get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  std::unique_ptr<NPCRandomWalkMan> ai_ = std::make_unique<NPCRandomWalkMan>();
  AiType aiType_ = AiType::RandomWalk;
};

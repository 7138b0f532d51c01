#pragma once

#include <memory>

#include "combat/rivals/RimeholtInput.h"
#include "engine/core/Object.h"

class HoldBigBallActor;

namespace debug {

// Hunts the nearest rival still standing the way a hunting bot hunts the player: charges once
// its ball is big, backs away while it is small, and launches when the rival is straight ahead.
class NPCHuntRivalActor : public NPCAttackActor {
 protected:
  // The nearest rival still standing.
  HoldBigBallActor* Target() const override;
};

// Plays the player's fighter for the simulator and the window's autoplay: while it is on the
// fighter's object it is the fighter's steering input, filled by a bot behaviour that each
// countdown draws anew (wander, or hunt the nearest rival), so that the player wins, loses and
// is placed like anyone else. Switching it off or removing it gives the fighter its own input
// back. Never part of the normal game: only those tools add it.
class Autopilot : public RimeholtInput {
 public:
  // Share of matches in which the pilot hunts rather than wanders.
  float huntChance = 0.5f;

  // Puts an autopilot on the player's fighter (or returns the one already there).
  static Autopilot& Attach(HoldBigBallActor& player);

  // The behaviour of the current match: a hunter (NPCHuntRivalActor) or a wanderer.
  NPCRandomWalkMan* pilot() const { return pilot_.get(); }
  void ChoosePilot();

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TakeOver();

  std::unique_ptr<NPCRandomWalkMan> pilot_;
  engine::Ref<IRimeholtInput> playerInput_;
  bool started_ = false;
};

}  // namespace debug

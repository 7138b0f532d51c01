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

// Plays as someone new to the game does: heads for the nearest rival with a rough aim that is
// put right only every second or so, keeps pushing its ball long past the size it could throw,
// lets go once the ball is big and the rival is roughly ahead, and notices the edge late.
class NPCNoviceActor : public NPCHuntRivalActor {
 public:
  // How far off the drag may be, either way (degrees), and how often the player looks at the
  // field's edge (seconds).
  static constexpr float kAimError = 35;
  static constexpr float kEdgeLookSeconds = 0.35f;

  void Update() override;
  void UpdateAiStatus() override;
  void ThoughtShooting() override;

 private:
  float edgeTimer_ = 0;
};

// Plays the player's fighter for the simulator and the window's autoplay: while it is on the
// fighter's object it is the fighter's steering input, filled by a bot behaviour that each
// countdown draws anew (wander, or hunt the nearest rival), so that the player wins, loses and
// is placed like anyone else. Switching it off or removing it gives the fighter its own input
// back. Never part of the normal game: only those tools add it.
class Autopilot : public RimeholtInput {
 public:
  // The game's own pilot, or one that plays like a new player (NPCNoviceActor, every match).
  enum class Style { Autopilot, Novice };

  Style style = Style::Autopilot;
  // Share of matches in which the game's own pilot hunts rather than wanders.
  float huntChance = 0.5f;

  // Puts an autopilot on the player's fighter (or returns the one already there).
  static Autopilot& Attach(HoldBigBallActor& player);

  // The behaviour of the current match: a hunter (NPCHuntRivalActor), a wanderer or a novice.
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

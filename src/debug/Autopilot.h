#pragma once

#include <memory>
#include <string>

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

// The game's own pilot: plays to win, as a practised player would, with a player's reaction
// time (it looks and decides every kThinkSeconds). It steps out of the way of a ball rolling at
// it, or of a rival about to launch at it (or meets them with its own ball when that is clearly
// bigger, since the bigger ball survives); with a ball big enough to throw a rival off it heads
// for the nearest rival and launches once a rival is straight ahead and in range; otherwise it
// rolls its ball up in rings around the middle of the field, which breaks last, keeping clear
// of the rivals. Between its looks it probes the ground ahead every frame, as the bots do.
class NPCPilotActor : public NPCHuntRivalActor {
 public:
  static constexpr float kThinkSeconds = 0.45f;  // about a practised player's reaction
  static constexpr float kBallSpeed = 14;  // a launched ball's speed, units per second
  // A ball of 1.4 throws a rival some 13 units: off the field from anywhere but its very middle.
  static constexpr float kReadySize = 1.4f;
  static constexpr float kShotRange = 10;
  static constexpr float kShotCosine = 0.985f;  // within about 10 degrees
  static constexpr float kRingRadius = 4;
  // A threat is heeded when it would arrive within this many seconds and pass this close
  // (beyond the ball's own radius).
  static constexpr float kThreatSeconds = 1.2f;
  static constexpr float kThreatClearance = 0.9f;

  void Init(RimeholtInput& input, HoldBigBallActor& character, int layerMask) override;
  void Update() override;
  void UpdateAiStatus() override;
  void ThoughtShooting() override;

 private:
  // Steers clear of (or meets) the most pressing threat; false when there is none.
  bool Evade();
  void RollUp();
  bool GroundAt(engine::Vector3 at) const;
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
// fighter's object it is the fighter's steering input, filled by a pilot made anew at each
// countdown, so that the player wins, loses and is placed like anyone else. Switching it off or removing it gives the fighter its own input
// back. Never part of the normal game: only those tools add it.
class Autopilot : public RimeholtInput {
 public:
  // The game's own pilot (NPCPilotActor) or one that plays like a new player (NPCNoviceActor).
  enum class Style { Autopilot, Novice };

  Style style = Style::Autopilot;
  // "autopilot", "novice"; and back (an unknown name is the autopilot).
  static const char* NameOf(Style style);
  static Style StyleNamed(const std::string& name);

  // Puts an autopilot on the player's fighter (or returns the one already there).
  static Autopilot& Attach(HoldBigBallActor& player);

  // The behaviour of the current match.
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

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/rx/Event.h"

// One star flying from the player's experience to the rank gauge: a short random hop out of
// its start, then straight to the goal, where it ends and is destroyed.
class ShowStarAnimation : public engine::Component {
 public:
  static constexpr float kHopSeconds = 0.35f;
  static constexpr float kFlightSeconds = 0.25f;
  // Stars leave one a frame; one in this many frames is heard, so a burst is a flurry rather
  // than a rattle.
  static constexpr int kFramesBetweenSounds = 4;

  engine::Event<> OnComplete;
  float startCircleDistance = 100;

  // Both points in the parent's local coordinates.
  void PlayLocal(engine::Vector3 start, engine::Vector3 goal);
};

#pragma once

#include "engine/core/Component.h"

// The music that goes with the game's states: the calm loop on the title and its screens, the
// match loop from the countdown to the end of play, a jingle for the win and a softer one for a
// loss (the music stops for them), and the calm loop back with the result, or, after a win, as
// soon as the jingle has rung out.
class GameMusic : public engine::Component {
 public:
  // From the win jingle's start until its last chord has faded into its tail.
  static constexpr float kWinJingleSeconds = 1.4f;

 protected:
  void Start() override;
};

#pragma once

#include "engine/core/Component.h"

// The music that goes with the game's states: the calm loop on the title and its screens, the
// match loop from the countdown to the end of play, a jingle for the win and a softer one for a
// loss (the music stops for them), and the calm loop back with the result.
class GameMusic : public engine::Component {
 protected:
  void Start() override;
};

#pragma once

namespace engine {

// The player's wish for less movement on the screen. The effects that jolt or flicker (the
// camera's shake, blinking flashes, confetti) read it where they start and play a calm form
// instead; what the match does stays the same, so a match plays alike with or without it.
class Motion {
 public:
  static bool reduced();
  static void SetReduced(bool reduced);
};

}  // namespace engine

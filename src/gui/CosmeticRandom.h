#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace gui {

// Random numbers for looks only (marker colours, star hops, confetti). They come from a stream
// of their own so that what the screens draw, and how many frames they draw it in, never moves
// the game's random stream: a seed replays the same matches in the window and headless.
class CosmeticRandom {
 public:
  // Float in [0, 1).
  static float Value();
  static float Range(float min, float max) { return min + (max - min) * Value(); }
  static engine::Vector2 InsideUnitCircle();
  // Hue, saturation and value each drawn from [0, 1), fully opaque.
  static engine::Color ColorHSV();
  static engine::Color FromHSV(float h, float s, float v);
  // Each scene starts the stream from its game seed, so that a run started again in the same
  // process (a test's next run, a replay watched after a match) draws the same looks.
  static void Seed(std::uint64_t seed);

 private:
  inline static std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace gui

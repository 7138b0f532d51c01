#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// The one random source of the game. Seeded, so the same seed and inputs replay the same match;
// the mapping to ranges is our own so that it is the same with every standard library.
class Random {
 public:
  static void InitState(std::uint64_t seed);
  // Float in [min, max] (both ends possible).
  static float Range(float min, float max);
  // Integer in [min, max) (max excluded); min when max <= min.
  static int Range(int min, int max);
  // Float in [0, 1].
  static float value();
  static Vector2 insideUnitCircle();
  static std::uint64_t NextBits();

  // The whole generator state, so that a replay can start a match where the recorded one did.
  using State = std::array<std::uint64_t, 4>;
  static State state();
  static void setState(const State& state);
};

}  // namespace engine

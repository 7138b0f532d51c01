#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64.
std::uint64_t s[4];

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Seeder {
  Seeder() { Random::InitState(0x5EEDull); }
} seeder;
}  // namespace

void Random::InitState(std::uint64_t seed) {
  for (auto& word : s) word = SplitMix(seed);
}

Random::State Random::state() { return {s[0], s[1], s[2], s[3]}; }

void Random::setState(const State& state) {
  for (std::size_t i = 0; i < 4; ++i) s[i] = state[i];
}

std::uint64_t Random::NextBits() {
  const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

float Random::value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Multiply-shift keeps the bias below 2^-32 for any span the game uses.
  const std::uint64_t r = (NextBits() >> 32) * span >> 32;
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
}

Vector2 Random::insideUnitCircle() {
  float angle = Range(0.0f, 2.0f * Mathf::PI);
  float radius = std::sqrt(value());
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace engine

#include "gui/CosmeticRandom.h"

#include <cmath>

namespace gui {

float CosmeticRandom::Value() {
  // xorshift64*: plenty for looks, and the same on every standard library.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const std::uint64_t bits = state_ * 0x2545F4914F6CDD1Dull;
  return static_cast<float>(bits >> 40) / static_cast<float>(1ull << 24);
}

engine::Vector2 CosmeticRandom::InsideUnitCircle() {
  for (;;) {
    const engine::Vector2 p{Range(-1, 1), Range(-1, 1)};
    if (p.x * p.x + p.y * p.y <= 1) return p;
  }
}

engine::Color CosmeticRandom::ColorHSV() {
  const float h = Value(), s = Value(), v = Value();
  return FromHSV(h, s, v);
}

engine::Color CosmeticRandom::FromHSV(float h, float s, float v) {
  const float hh = (h - std::floor(h)) * 6.0f;
  const int sector = static_cast<int>(hh) % 6;
  const float f = hh - std::floor(hh);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

void CosmeticRandom::Seed(std::uint64_t seed) {
  // Mixed so that neighbouring seeds start far apart (and apart from the speaker's stream of the
  // same seed); never zero, where xorshift stays.
  std::uint64_t z = seed + 0x632BE59BD9B4E019ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  state_ = z ? z : 0x9E3779B97F4A7C15ull;
}

}  // namespace gui

#include "services/GameSounds.h"

#include <algorithm>
#include <vector>

#include "engine/core/RunState.h"
#include "engine/core/Time.h"
#include "engine/platform/Audio.h"

namespace {

// Field sounds of the current frame, for hearing each contact once.
struct Heard {
  int frame = -1;
  std::vector<std::pair<const char*, engine::Vector3>> sounds;
};

Heard& ThisFrame() {
  static Heard heard;
  // Registered again in every run: a reset hears only the run it was registered in.
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    engine::RunState::OnReset([] {
      heard = Heard{};
      GameSounds::Listener = nullptr;
      resetRegistered = false;
    });
  }
  if (heard.frame != engine::Time::frameCount()) {
    heard.frame = engine::Time::frameCount();
    heard.sounds.clear();
  }
  return heard;
}

constexpr float kSameContactDistance = 1.5f;

}  // namespace

float GameSounds::VolumeAt(engine::Vector3 where) {
  if (!Listener) return 1;
  const float d = (where - Listener()).magnitude();
  if (d <= kNearDistance) return 1;
  if (d >= kFarDistance) return kFarVolume;
  const float t = (d - kNearDistance) / (kFarDistance - kNearDistance);
  return 1 - (1 - kFarVolume) * t;
}

void GameSounds::Play(const char* name, float volume, float pitch) {
  engine::Audio::Play(name, volume, pitch, {0.06f, 0.03f});
}

void GameSounds::At(const char* name, engine::Vector3 where, float volume, float pitch) {
  Heard& heard = ThisFrame();
  for (const auto& [other, at] : heard.sounds) {
    if (other == name && (at - where).magnitude() < kSameContactDistance) return;
  }
  heard.sounds.emplace_back(name, where);
  engine::Audio::Play(name, volume * VolumeAt(where), pitch, {0.1f, 0.06f});
}

float GameSounds::LaunchPitch(float ballSize) { return std::clamp(1.35f - 0.3f * ballSize, 0.6f, 1.3f); }

void GameSounds::Launch(float ballSize, engine::Vector3 where) {
  At(kLaunch, where, std::clamp(0.55f + 0.2f * ballSize, 0.55f, 1.0f), LaunchPitch(ballSize));
}

namespace {
// Knock-backs run from about a thousand (a small ball) to past three thousand (a heavy blow).
constexpr float kHardestHit = 3500;
}  // namespace

float GameSounds::HitVolume(float force) { return 0.35f + 0.65f * std::clamp(force / kHardestHit, 0.0f, 1.0f); }

void GameSounds::Hit(float force, engine::Vector3 where) {
  // A harder blow is also a little deeper.
  At(kHit, where, HitVolume(force), 1.1f - 0.25f * std::clamp(force / kHardestHit, 0.0f, 1.0f));
}

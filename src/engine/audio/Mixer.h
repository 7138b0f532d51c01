#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"

namespace engine::audio {

// Everything is mixed at one rate: a 60 Hz frame is exactly 800 samples, so a request made in a
// frame starts on a known sample.
constexpr int kSampleRate = 48000;
constexpr int kSamplesPerFrame = kSampleRate / 60;

struct Clip {
  std::vector<std::int16_t> samples;
  int maxVoices = 4;  // at once; one more drops the quietest, the oldest of equals
  bool loop = false;  // music: plays from the end back to the start without a seam
};

// Our mixer: clips decoded once into memory, effects and one music loop summed in float and
// brought to 16 bits through a limiter, so that any pile of effects stays below full scale.
// Only + - * / and comparisons are used on floats (no library functions), so the same requests
// give the same samples on every processor. Not thread-safe: a front that renders on another
// thread serialises Apply and Render itself.
class Mixer {
 public:
  // All voices at once, effects and music together.
  static constexpr int kMaxVoices = 32;
  // The limiter holds every sample at or below this (about -1 dBFS).
  static constexpr float kCeiling = 0.89f;
  // The music while the game is paused.
  static constexpr float kDuckedMusic = 0.3f;
  // Headroom: each bus is brought down before the sum, so that the usual handful of effects over
  // the music stays clear of the limiter, which is there for the rare pile-up.
  static constexpr float kEffectsGain = 0.65f;
  static constexpr float kMusicGain = 0.7f;

  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  void Add(const std::string& name, Clip clip);
  bool Has(const std::string& name) const { return clips_.count(name) > 0; }
  std::size_t clipCount() const { return clips_.size(); }

  // Takes one of the game's requests; it is heard from the next sample rendered.
  void Apply(const Audio::Request& request);
  // The next `count` samples, mono, 16-bit.
  void Render(std::int16_t* out, std::size_t count);

  struct VoiceInfo {
    std::string name;
    float volume = 0;
    std::uint64_t order = 0;  // started before every voice with a higher one
  };
  // The effect voices playing, dropped ones left out, in start order.
  std::vector<VoiceInfo> voices() const;
  int effectVoices() const { return static_cast<int>(voices().size()); }
  bool musicPlaying() const;
  // The loudest sample before the limiter since the mixer was made (1.0 is full scale).
  float peakBeforeLimiter() const { return peakIn_; }
  // Sounds started since the mixer was made, by name.
  const std::map<std::string, int>& started() const { return started_; }

 private:
  struct Voice;
  void Start(const std::string& name, float volume, float pitch);
  void StopEffects();
  float NextMusicSample();

  std::map<std::string, std::shared_ptr<const Clip>> clips_;
  std::vector<Voice> voices_;
  struct Music;
  std::unique_ptr<Music> music_, fading_;
  std::uint64_t order_ = 0;
  bool soundsOn_ = true, musicOn_ = true, paused_ = false;
  float musicGain_ = 0;  // follows its target without steps
  float limiterGain_ = 1;
  float peakIn_ = 0;
  std::map<std::string, int> started_;
  std::vector<float> mix_;  // kept between renders: the audio thread allocates nothing once warm
  std::set<std::string> missing_;
};

}  // namespace engine::audio

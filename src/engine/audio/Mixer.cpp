#include "engine/audio/Mixer.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine::audio {
namespace {

constexpr float kFromInt16 = 1.0f / 32768.0f;
// A voice the limit drops fades out over this many samples rather than stopping on a click.
constexpr int kDropFade = 96;
// The music: a new loop fades in, the loop it replaces fades out, and the music's level moves
// toward its target (on, ducked or off) by at most this much each sample: from full to silence in
// a fifth of a second.
constexpr int kMusicFadeIn = kSampleRate / 20;
constexpr int kMusicFadeOut = kSampleRate / 3;
constexpr float kMusicGlide = 1.0f / 9600.0f;
// The limiter lets go over about a tenth of a second once a loud moment has passed.
constexpr float kLimiterRelease = 1.0f / 4800.0f;
// Pitch as a fixed-point step: 16 bits of fraction.
constexpr int kFractionBits = 16;
constexpr std::uint64_t kOne = 1ull << kFractionBits;

}  // namespace

struct Mixer::Voice {
  std::shared_ptr<const Clip> clip;
  std::string name;
  std::uint64_t position = 0;  // in samples, fixed point
  std::uint32_t step = kOne;
  float volume = 1;
  std::uint64_t order = 0;
  int fade = -1;  // samples left of a drop's fade-out; -1 when not dropped
};

struct Mixer::Music {
  std::shared_ptr<const Clip> clip;
  std::string name;
  std::size_t position = 0;
  int fadeIn = kMusicFadeIn;  // samples left of the fade-in
  int fadeOut = -1;           // samples left of the fade-out; -1 while it is the current loop
};

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

void Mixer::Add(const std::string& name, Clip clip) {
  clip.maxVoices = std::max(1, clip.maxVoices);
  clips_[name] = std::make_shared<const Clip>(std::move(clip));
}

std::vector<Mixer::VoiceInfo> Mixer::voices() const {
  std::vector<VoiceInfo> out;
  for (const Voice& v : voices_) {
    if (v.fade < 0) out.push_back({v.name, v.volume, v.order});
  }
  return out;
}

bool Mixer::musicPlaying() const { return music_ != nullptr; }

void Mixer::Apply(const Audio::Request& request) {
  switch (request.kind) {
    case Audio::Kind::Sound:
      if (soundsOn_) Start(request.name, request.volume, request.pitch);
      break;
    case Audio::Kind::MusicStart: {
      auto it = clips_.find(request.name);
      if (it == clips_.end()) {
        if (missing_.insert(request.name).second) Log::Warning("No music '" + request.name + "'; none plays");
        break;
      }
      if (music_ && music_->name == request.name) break;
      if (music_) {
        music_->fadeOut = kMusicFadeOut;
        fading_ = std::move(music_);
      }
      music_ = std::make_unique<Music>();
      music_->clip = it->second;
      music_->name = request.name;
      break;
    }
    case Audio::Kind::MusicStop:
      if (music_) {
        music_->fadeOut = kMusicFadeOut;
        fading_ = std::move(music_);
      }
      break;
    case Audio::Kind::Pause:
      paused_ = true;
      StopEffects();
      break;
    case Audio::Kind::Resume:
      paused_ = false;
      break;
    case Audio::Kind::Switches:
      soundsOn_ = request.soundsHeard;
      musicOn_ = request.musicHeard;
      if (!soundsOn_) StopEffects();
      break;
  }
}

void Mixer::StopEffects() {
  for (Voice& v : voices_) {
    if (v.fade < 0) v.fade = kDropFade;
  }
}

void Mixer::Start(const std::string& name, float volume, float pitch) {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    if (missing_.insert(name).second) Log::Warning("No sound '" + name + "'; it is not heard");
    return;
  }
  if (volume <= 0 || pitch <= 0) return;
  const Clip& clip = *it->second;
  // The quietest of the playing voices and the new one gives way, the oldest among equals; a
  // new voice quieter than all the others is not started at all.
  auto makeRoom = [&](auto sameGroup, int limit) {
    int playing = 0;
    Voice* quietest = nullptr;
    for (Voice& v : voices_) {
      if (v.fade >= 0 || !sameGroup(v)) continue;
      ++playing;
      if (!quietest || v.volume < quietest->volume) quietest = &v;
    }
    if (playing < limit) return true;
    if (volume < quietest->volume) return false;
    quietest->fade = kDropFade;
    return true;
  };
  if (!makeRoom([&](const Voice& v) { return v.name == name; }, clip.maxVoices)) return;
  if (!makeRoom([](const Voice&) { return true; }, kMaxVoices)) return;
  Voice voice;
  voice.clip = it->second;
  voice.name = name;
  voice.step = static_cast<std::uint32_t>(pitch * static_cast<float>(kOne) + 0.5f);
  voice.volume = volume;
  voice.order = order_++;
  voices_.push_back(std::move(voice));
  ++started_[name];
}

float Mixer::NextMusicSample() {
  float sum = 0;
  for (std::unique_ptr<Music>* slot : {&fading_, &music_}) {
    Music* m = slot->get();
    if (!m) continue;
    const std::vector<std::int16_t>& s = m->clip->samples;
    if (m->position >= s.size()) {
      if (!m->clip->loop || s.empty()) {
        slot->reset();
        continue;
      }
      m->position = 0;
    }
    float level = 1;
    if (m->fadeIn > 0) {
      level = 1.0f - static_cast<float>(m->fadeIn) / static_cast<float>(kMusicFadeIn);
      --m->fadeIn;
    }
    if (m->fadeOut >= 0) {
      level = level * (static_cast<float>(m->fadeOut) / static_cast<float>(kMusicFadeOut));
      if (m->fadeOut-- == 0) {
        slot->reset();
        continue;
      }
    }
    sum += static_cast<float>(s[m->position++]) * kFromInt16 * level;
  }
  const float target = musicOn_ ? (paused_ ? kDuckedMusic : 1.0f) : 0.0f;
  musicGain_ += std::clamp(target - musicGain_, -kMusicGlide, kMusicGlide);
  return sum * musicGain_ * kMusicGain;
}

void Mixer::Render(std::int16_t* out, std::size_t count) {
  mix_.assign(count, 0.0f);
  std::vector<float>& mix = mix_;
  for (Voice& v : voices_) {
    const std::vector<std::int16_t>& s = v.clip->samples;
    const std::uint64_t end = static_cast<std::uint64_t>(s.size()) << kFractionBits;
    for (std::size_t i = 0; i < count && v.position < end && v.fade != 0; ++i) {
      const std::size_t at = static_cast<std::size_t>(v.position >> kFractionBits);
      const float fraction = static_cast<float>(v.position & (kOne - 1)) / static_cast<float>(kOne);
      const float a = static_cast<float>(s[at]);
      const float b = at + 1 < s.size() ? static_cast<float>(s[at + 1]) : 0.0f;
      float gain = v.volume;
      if (v.fade > 0) {
        gain = gain * (static_cast<float>(v.fade) / static_cast<float>(kDropFade));
        --v.fade;
      }
      mix[i] += (a + (b - a) * fraction) * kFromInt16 * gain;
      v.position += v.step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    return v.fade == 0 || v.position >= (static_cast<std::uint64_t>(v.clip->samples.size()) << kFractionBits);
  });
  for (std::size_t i = 0; i < count; ++i) {
    const float x = mix[i] * kEffectsGain + NextMusicSample();
    const float magnitude = x < 0 ? -x : x;
    peakIn_ = std::max(peakIn_, magnitude);
    const float needed = magnitude > kCeiling ? kCeiling / magnitude : 1.0f;
    if (needed < limiterGain_) {
      limiterGain_ = needed;
    } else {
      limiterGain_ += (1.0f - limiterGain_) * kLimiterRelease;
      limiterGain_ = std::min(limiterGain_, needed);
    }
    const float y = x * limiterGain_ * 32767.0f;
    out[i] = static_cast<std::int16_t>(y < 0 ? y - 0.5f : y + 0.5f);
  }
}

}  // namespace engine::audio

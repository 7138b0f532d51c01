#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"

namespace {

using engine::Audio;
using engine::audio::Clip;
using engine::audio::Mixer;

// A tone near full scale, `seconds` long.
Clip Loud(double seconds, int maxVoices = 32) {
  Clip clip;
  clip.maxVoices = maxVoices;
  clip.samples.resize(static_cast<std::size_t>(seconds * engine::audio::kSampleRate));
  for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = (i / 40) % 2 ? 30000 : -30000;
  return clip;
}

Audio::Request Sound(const std::string& name, float volume = 1, float pitch = 1) {
  Audio::Request r;
  r.kind = Audio::Kind::Sound;
  r.name = name;
  r.volume = volume;
  r.pitch = pitch;
  return r;
}

Audio::Request Of(Audio::Kind kind, const std::string& name = {}) {
  Audio::Request r;
  r.kind = kind;
  r.name = name;
  return r;
}

int Peak(const std::vector<std::int16_t>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int peak = 0;
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
  return peak;
}

std::vector<std::int16_t> Render(Mixer& mixer, std::size_t count) {
  std::vector<std::int16_t> out(count);
  mixer.Render(out.data(), count);
  return out;
}

class MixerTest : public ::testing::Test {
 protected:
  ~MixerTest() override { engine::RunState::Reset(); }
};

TEST_F(MixerTest, TwentySoundsStartedInOneFrameStayBelowFullScale) {
  Mixer mixer;
  mixer.Add("boom", Loud(0.5));
  for (int i = 0; i < 20; ++i) mixer.Apply(Sound("boom", 1, 1.0f + 0.01f * static_cast<float>(i)));
  EXPECT_EQ(mixer.effectVoices(), 20);
  const std::vector<std::int16_t> out = Render(mixer, 12000);
  // Summed, the voices reach many times full scale; what leaves the mixer does not.
  EXPECT_GT(mixer.peakBeforeLimiter(), 10.0f);
  EXPECT_LE(Peak(out), static_cast<int>(Mixer::kCeiling * 32767.0f) + 1);
  // And the limiter lets go again: one voice alone comes back to its own level.
  Mixer alone;
  alone.Add("boom", Loud(0.5));
  alone.Apply(Sound("boom", 0.5f));
  EXPECT_NEAR(Peak(Render(alone, 4000)), 15000 * Mixer::kEffectsGain, 50);
}

TEST_F(MixerTest, ABusySoundDropsItsQuietestVoiceAndTheOldestOfEquals) {
  struct Case {
    const char* what;
    std::vector<float> volumes;       // started in this order on a sound of three voices
    std::vector<float> left;          // the volumes still playing, in start order
  };
  const Case cases[] = {
      {"the quietest goes", {0.5f, 0.2f, 0.8f, 0.6f}, {0.5f, 0.8f, 0.6f}},
      {"the oldest of equals goes", {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
      {"a newcomer quieter than all is not started", {0.5f, 0.6f, 0.7f, 0.1f}, {0.5f, 0.6f, 0.7f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mixer mixer;
    mixer.Add("hit", Loud(1.0, 3));
    mixer.Add("other", Loud(1.0, 3));
    mixer.Apply(Sound("other", 0.01f));  // another sound's voices are not counted
    for (float v : c.volumes) mixer.Apply(Sound("hit", v));
    std::vector<float> left;
    std::vector<std::uint64_t> orders;
    for (const Mixer::VoiceInfo& v : mixer.voices()) {
      if (v.name != "hit") continue;
      left.push_back(v.volume);
      orders.push_back(v.order);
    }
    EXPECT_EQ(left, c.left);
    if (std::string(c.what) == "the oldest of equals goes") {
      EXPECT_EQ(orders.front(), 2u);  // the first "hit" is gone
    }
    EXPECT_EQ(mixer.voices().front().name, "other");
  }
  // All sounds together are held to the mixer's own limit the same way.
  Mixer mixer;
  mixer.Add("many", Loud(1.0, 100));
  for (int i = 0; i < Mixer::kMaxVoices + 5; ++i) mixer.Apply(Sound("many"));
  EXPECT_EQ(mixer.effectVoices(), Mixer::kMaxVoices);
}

TEST_F(MixerTest, PauseStopsTheEffectsDucksTheMusicAndTheSwitchesSilence) {
  Mixer mixer;
  mixer.Add("hit", Loud(2.0));
  Clip loop = Loud(0.25);
  loop.loop = true;
  mixer.Add("music", loop);
  mixer.Apply(Of(Audio::Kind::MusicStart, "music"));
  mixer.Apply(Sound("hit", 0.3f));
  const int playing = Peak(Render(mixer, 24000), 12000);
  mixer.Apply(Of(Audio::Kind::Pause));
  // A click in the pause menu is still heard over the ducked music.
  const std::vector<std::int16_t> paused = Render(mixer, 24000);
  EXPECT_EQ(mixer.effectVoices(), 0);
  EXPECT_LT(Peak(paused, 12000), playing / 2);
  EXPECT_GT(Peak(paused, 12000), 0);
  mixer.Apply(Sound("hit", 0.3f));
  EXPECT_EQ(mixer.effectVoices(), 1);
  mixer.Apply(Of(Audio::Kind::Resume));
  // The music loops on past its own length and comes back to its level.
  EXPECT_NEAR(Peak(Render(mixer, 48000), 36000), playing, playing / 20);

  Audio::Request off = Of(Audio::Kind::Switches);
  off.soundsHeard = false;
  off.musicHeard = false;
  mixer.Apply(off);
  mixer.Apply(Sound("hit"));
  EXPECT_EQ(Peak(Render(mixer, 48000), 24000), 0);
  EXPECT_EQ(mixer.effectVoices(), 0);
}

TEST_F(MixerTest, AnUnknownSoundIsLoggedOnceAndNotHeard) {
  engine::LogCapture log;
  Mixer mixer;
  mixer.Apply(Sound("nope"));
  mixer.Apply(Sound("nope"));
  EXPECT_EQ(log.Count("No sound 'nope'; it is not heard"), 1);
  EXPECT_EQ(Peak(Render(mixer, 800)), 0);
}

TEST(WavTest, WhatIsWrittenReadsBackAndOtherFormatsAreRefused) {
  engine::audio::Pcm pcm{48000, {0, 1, -1, 32767, -32768}};
  const std::vector<std::uint8_t> bytes = engine::audio::EncodeWav(pcm);
  EXPECT_EQ(bytes.size(), 44u + 10u);
  const engine::audio::Pcm back = engine::audio::DecodeWav(bytes);
  EXPECT_EQ(back.sampleRate, 48000);
  EXPECT_EQ(back.samples, pcm.samples);
  std::vector<std::uint8_t> stereo = bytes;
  stereo[22] = 2;  // channels
  EXPECT_THROW(engine::audio::DecodeWav(stereo), engine::audio::WavError);
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 50);
  EXPECT_THROW(engine::audio::DecodeWav(cut), engine::audio::WavError);
}

}  // namespace

/*
 * Keeps one speaker state per run and turns calls to play, stop, pause or switch into timestamped
 * requests. A call first compares itself with that state and returns if nothing would change;
 * sounds skip this check, so each one becomes a request. Send then stamps the request, counts it,
 * stores it in the ring and hands it to the output, if one is attached. Switches and mute don't
 * hold requests back here: they travel as requests of their own, and the output decides what is
 * heard.
 */
#include "engine/platform/Audio.h"

#include <memory>
#include <utility>

#include "engine/core/RunState.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr std::uint64_t kDefaultSeed = 0xA5A5F00D5EED1234ull;

struct Speaker {
  // Total for the run; it goes on rising after the ring is full, so it can exceed recent.size().
  std::size_t count = 0;
  Audio::Record recent;
  Audio::Output output;
  bool soundsOn = true, musicOn = true, muted = false, paused = false;
  std::string music;
  std::uint64_t random = kDefaultSeed;
};

// Built on first use and dropped on a run reset, which also detaches the output and restores the
// default seed. Don't keep the reference across a reset.
Speaker& State() {
  static std::unique_ptr<Speaker> speaker;
  if (!speaker) {
    speaker = std::make_unique<Speaker>();
    RunState::OnReset([] { speaker.reset(); });
  }
  return *speaker;
}

// xorshift64*, the same on every standard library; a float in [-1, 1).
float Spread(Speaker& s) {
  s.random ^= s.random >> 12;
  s.random ^= s.random << 25;
  s.random ^= s.random >> 27;
  const std::uint64_t bits = s.random * 0x2545F4914F6CDD1Dull;
  // The shift leaves 24 bits, which a float holds exactly: 0 gives -1, 8388608 gives 0, and the
  // largest, 16777215, stays just below 1.
  return static_cast<float>(bits >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}

void Send(Audio::Request request) {
  Speaker& s = State();
  request.frame = Time::frameCount();
  request.time = Time::unscaledTime();
  ++s.count;
  // The output gets a reference into the ring, and that slot is overwritten RecordCapacity
  // requests later, so an output that needs the request for longer must copy it.
  const Audio::Request& kept = s.recent.Push(std::move(request));
  if (s.output) s.output(kept);
}

Audio::Request Switches() {
  Audio::Request request;
  request.kind = Audio::Kind::Switches;
  request.soundsHeard = Audio::soundsHeard();
  request.musicHeard = Audio::musicHeard();
  return request;
}

void SendSwitches() { Send(Switches()); }

}  // namespace

void Audio::Play(std::string_view sound, float volume, float pitch, Variation variation) {
  Speaker& s = State();
  // Both draws happen whatever the variation, so that the stream's position depends only on
  // how many sounds were asked for.
  const float v = Spread(s), p = Spread(s);
  Request request;
  request.kind = Kind::Sound;
  request.name = sound;
  // With volume 0.5, variation 0.1 and a draw of -0.5 this is 0.5 * 0.95 = 0.475. Volume is then
  // clamped to 0..1; pitch is not.
  request.volume = volume * (1.0f + variation.volume * v);
  request.pitch = pitch * (1.0f + variation.pitch * p);
  if (request.volume < 0) request.volume = 0;
  if (request.volume > 1) request.volume = 1;
  Send(std::move(request));
}

void Audio::PlayMusic(std::string_view loop) {
  Speaker& s = State();
  // Asking again for the current loop doesn't restart it. A different loop replaces it with a
  // single MusicStart, without a MusicStop before it.
  if (s.music == loop) return;
  s.music = loop;
  Request request;
  request.kind = Kind::MusicStart;
  request.name = loop;
  Send(std::move(request));
}

void Audio::StopMusic() {
  Speaker& s = State();
  if (s.music.empty()) return;
  s.music.clear();
  Request request;
  request.kind = Kind::MusicStop;
  Send(std::move(request));
}

void Audio::Pause() {
  Speaker& s = State();
  if (s.paused) return;
  s.paused = true;
  Request request;
  request.kind = Kind::Pause;
  Send(std::move(request));
}

void Audio::Resume() {
  Speaker& s = State();
  if (!s.paused) return;
  s.paused = false;
  Request request;
  request.kind = Kind::Resume;
  Send(std::move(request));
}

void Audio::SetSoundsOn(bool on) {
  Speaker& s = State();
  if (s.soundsOn == on) return;
  s.soundsOn = on;
  SendSwitches();
}

void Audio::SetMusicOn(bool on) {
  Speaker& s = State();
  if (s.musicOn == on) return;
  s.musicOn = on;
  SendSwitches();
}

void Audio::SetMuted(bool muted) {
  Speaker& s = State();
  if (s.muted == muted) return;
  s.muted = muted;
  SendSwitches();
}

bool Audio::soundsOn() { return State().soundsOn; }
bool Audio::musicOn() { return State().musicOn; }
bool Audio::muted() { return State().muted; }
bool Audio::paused() { return State().paused; }
const std::string& Audio::music() { return State().music; }

void Audio::Seed(std::uint64_t seed) {
  // Mixed so that neighbouring seeds start far apart; never zero, where xorshift stays.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // One seed mixes to exactly zero, and it falls back to the default.
  State().random = z ? z : kDefaultSeed;
}

std::size_t Audio::RequestCount() { return State().count; }

const Audio::Record& Audio::Requests() { return State().recent; }

const Audio::Request& Audio::Record::Push(Request request) {
  if (slots_.empty()) slots_.resize(RecordCapacity);
  // Taken before first_ moves: with 3 kept from slot 0 this is slot 3; when full it is the oldest
  // slot, and first_ then steps past it.
  std::size_t at = (first_ + size_) % slots_.size();
  if (size_ == slots_.size()) {
    first_ = (first_ + 1) % slots_.size();
  } else {
    ++size_;
  }
  slots_[at] = std::move(request);
  return slots_[at];
}

void Audio::SetOutput(Output output) {
  Speaker& s = State();
  s.output = std::move(output);
  if (!s.output) return;
  // Not recorded: nothing was asked, the new output only learns where things stand.
  Request request = Switches();
  request.frame = Time::frameCount();
  request.time = Time::unscaledTime();
  s.output(request);
  if (!s.music.empty()) {
    request.kind = Kind::MusicStart;
    request.name = s.music;
    s.output(request);
  }
  if (s.paused) {
    request.kind = Kind::Pause;
    // The request is reused and may still carry the loop's name. Pause goes last, so the output
    // learns of the loop before it is paused.
    request.name.clear();
    s.output(request);
  }
}

}  // namespace engine

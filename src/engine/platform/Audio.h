#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How much a play may vary around its volume and pitch, as fractions: 0.1 is up to 10% either
// way, drawn uniformly. The draws come from the speaker's own stream, seeded with the game's seed,
// so that a seed replays the same sounds while the game's random stream is untouched.
struct AudioVariation {
  float volume = 0;
  float pitch = 0;
};

// The device's speaker, as game code sees it: play a named sound, start or stop a music loop,
// pause and resume with the game. Headless runs have no speaker, so every request is recorded
// with its frame; a front with one (the window's audio device, or the file --audio-out mixes)
// attaches an output that makes each request heard as well. Nothing here feeds back into the
// game: a run plays the same with and without an output.
class Audio {
 public:
  enum class Kind : std::uint8_t {
    Sound,       // name, volume, pitch
    MusicStart,  // name; the loop playing before ends
    MusicStop,
    Pause,       // effects stop, the music is ducked
    Resume,
    Switches,    // the player's switches or the command line changed what is heard
  };

  struct Request {
    Kind kind = Kind::Sound;
    std::string name;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate
    int frame = 0;     // the frame it was asked for in
    double time = 0;   // unscaled game time, seconds
    // Switches: what is heard from now on (the switches with the mute applied).
    bool soundsHeard = true;
    bool musicHeard = true;
  };
  using Output = std::function<void(const Request&)>;

  using Variation = AudioVariation;

  static constexpr std::size_t RecordCapacity = 4096;

  // The latest requests, oldest first: a ring of RecordCapacity requests, made whole at the
  // first request. A run asks for some 80 sounds a match with 9 rivals, so a record that grew
  // as it filled would take 300 kB more over the first 50 matches; this one keeps its size.
  class Record {
   public:
    class Iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = Request;
      using difference_type = std::ptrdiff_t;
      using pointer = const Request*;
      using reference = const Request&;
      Iterator() = default;
      reference operator*() const { return (*record_)[at_]; }
      pointer operator->() const { return &(*record_)[at_]; }
      Iterator& operator++() {
        ++at_;
        return *this;
      }
      Iterator operator++(int) {
        Iterator before = *this;
        ++at_;
        return before;
      }
      friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

     private:
      friend class Record;
      Iterator(const Record* record, std::size_t at) : record_(record), at_(at) {}
      const Record* record_ = nullptr;
      std::size_t at_ = 0;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Request& operator[](std::size_t i) const { return slots_[(first_ + i) % slots_.size()]; }
    const Request& front() const { return (*this)[0]; }
    const Request& back() const { return (*this)[size_ - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size_}; }
    // Keeps `request` as the latest, in the oldest one's place once the ring is full.
    const Request& Push(Request request);

   private:
    std::vector<Request> slots_;
    std::size_t first_ = 0, size_ = 0;
  };

  static void Play(std::string_view sound, float volume = 1, float pitch = 1, Variation variation = {});
  static void PlayMusic(std::string_view loop);
  static void StopMusic();
  static void Pause();
  static void Resume();

  // The player's two switches, and the command line's mute over both for this run.
  static void SetSoundsOn(bool on);
  static void SetMusicOn(bool on);
  static void SetMuted(bool muted);
  static bool soundsOn();
  static bool musicOn();
  static bool muted();
  // What an output should let through now: the switches with the mute applied.
  static bool soundsHeard() { return soundsOn() && !muted(); }
  static bool musicHeard() { return musicOn() && !muted(); }
  static bool paused();
  // The loop asked for last and not stopped; empty when none.
  static const std::string& music();

  static void Seed(std::uint64_t seed);

  static std::size_t RequestCount();
  // The latest requests (RecordCapacity at most), oldest first.
  static const Record& Requests();

  // None by default; an empty output detaches the current one. A new output hears a Switches
  // request at once, so that it starts from the current switches.
  static void SetOutput(Output output);
};

}  // namespace engine

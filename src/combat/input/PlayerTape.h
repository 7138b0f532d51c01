#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Math.h"

// The player's input as the match used it, frame by frame, between whatever made it (touch,
// keys, a stick, the autopilot) and the fighter: each input source passes what it made through
// Steer and Launch once per frame. Off, they hand it on unchanged; recording, launches are also
// told to the listener (the steering the recorder reads from the fighter's input itself);
// playing, they ignore what they made and give the recorded frame's instead, so that a replay
// steers and launches in the same component, frame and order as the recorded match.
// Whoever starts recording or playing stops the tape when it goes (the recorder and the
// playback do so when their object is destroyed).
class PlayerTape {
 public:
  enum class Mode { Off, Record, Play };

  // Who launched: a replay gives each launch back to the source that made it, in its place in
  // the frame's order.
  enum class Source : std::uint8_t { None = 0, Player = 1, Autopilot = 2 };

  struct Frame {
    engine::Vector3 steer{};
    Source launch = Source::None;
  };

  static Mode mode() { return mode_; }
  // Recording: `launched` hears each launch and its source.
  static void Record(std::function<void(Source)> launched);
  // Playing: `current` gives the recorded input of the frame under way (null: none, the
  // fighter stands still).
  static void Play(std::function<std::optional<Frame>()> current);
  static void Stop();

  // The steering the fighter gets this frame: `given`, or the recorded one.
  static engine::Vector3 Steer(engine::Vector3 given);
  // Whether the fighter launches now: `given`, or whether this frame's recorded launch came from
  // `source` (given once).
  static bool Launch(bool given, Source source);

 private:
  inline static Mode mode_ = Mode::Off;
  inline static std::function<void(Source)> launched_;
  inline static std::function<std::optional<Frame>()> current_;
  inline static int launchedFrame_ = -1;  // a recorded launch is given once
};

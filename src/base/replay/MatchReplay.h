#pragma once

// A recorded match and its file: what the match started from, the player's input frame by
// frame, a checksum after every frame and the outcome; and the ring of the newest replays kept
// in the data directory.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace QelBase::Replay {

// A file that is not a replay this build can play: damaged, cut short, of another format or of
// another game version. The text says which, in words a player can pass on.
class ReplayFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised format by format: a file of any other format is refused, never guessed at.
inline constexpr std::uint32_t kFormatVersion = 2;

struct Fighter {
  std::string name;
  int rank = 0;
  int skin = -1;    // the rivals' skin template and colour; -1: the fighter's own
  int colour = -1;
  int ai = 0;       // a rival's first behaviour (RimeholtInput::AiType)
  std::string wears;  // the player's character skin, by its full name
  int lives = 0;      // the player's spare lives at the countdown
  // The player's: the size of a snowball the last match left waiting for the fighter to stand
  // (it is the fighter's first ball of this match); negative for none.
  float groundBall = -1;
  // The colour the player chose for `wears` (red, green, blue, alpha); none when none was.
  std::optional<std::array<float, 4>> wearsColour;
};

// One frame of the match, the countdown's first frame being frame 0: the frame's length as the
// clock gave it (unscaled) and the time scale it began with (frames 1 and on), the steering its
// physics steps used, who launched in it, and a checksum of the fighters and the random source
// once it was over (none for the last frame, which the end cuts short).
struct Frame {
  float delta = 0;
  float timeScale = 1;
  engine::Vector3 steer{};
  std::uint8_t launch = 0;  // who launched: 0 nobody, 1 the player, 2 the autopilot
  std::uint16_t checksum = 0;
};

struct Outcome {
  int place = 0;  // the player's, 1 for a win
  int kills = 0;  // the player's
  std::vector<std::string> eliminations;  // in the order they fell
  std::uint64_t positions = 0;  // hash of every fighter's position at the end
  bool left = false;  // the match was left from the pause menu before its end
};

// The snowball pool as the match found it: the balls it had made, which were idle in which
// order (places in the order made, the next to be taken last), and which kept gravity on from
// an earlier launch. Which ball a fighter takes, and how it falls, depend on it.
struct BallPool {
  int created = 0;
  std::vector<int> idle;
  std::vector<bool> gravity;
};

struct MatchReplay {
  std::string gameVersion;
  std::string recorded;  // UTC, ISO 8601
  std::uint64_t seed = 0;
  std::array<std::uint64_t, 4> random{};  // the random source at the countdown
  double physicsAccumulator = 0;  // game time not yet stepped, at the countdown
  double stepLag = 0;  // game time ahead of the last physics step's, at the countdown
  int stage = 0;
  int playCount = 0;  // matches the career had played before this one
  int timeOfDay = 0;
  bool breakField = false;
  // Who steered the player's fighter: empty for the player, else the autopilot's style
  // ("autopilot", "novice").
  std::string pilot;
  // The countdown showed its steering hint. Files from before it was kept read as shown: every
  // countdown of those builds showed it.
  bool hint = true;
  Fighter player;
  std::vector<Fighter> rivals;
  BallPool balls;
  std::vector<Frame> frames;
  Outcome outcome;

  // Game seconds from the countdown to the end, and to the end of frame `frame`.
  double Seconds() const { return SecondsTo(static_cast<int>(frames.size()) - 1); }
  double SecondsTo(int frame) const;
};

// The file's bytes. Decode throws ReplayFileError; `gameVersion` is the reading build's, and
// a replay of another is refused with both versions named (empty: any version is read, for a
// listing that says which version recorded it).
std::string Encode(const MatchReplay& replay);
MatchReplay Decode(std::string_view bytes, std::string_view gameVersion);

// A hash of the fighters' positions, bit for bit.
std::uint64_t HashPositions(const std::vector<engine::Vector3>& positions, std::uint64_t seed = 0);
// The checksum kept per frame: 16 bits of a hash over the fighters' positions, the sizes of the
// balls they hold and the random source, enough to name the first frame at which a replay
// plays differently (a steering shows in the frame whose steps used it, a launch in its frame).
std::uint16_t FrameChecksum(const std::vector<engine::Vector3>& positions, const std::vector<float>& heldBalls,
                            const std::array<std::uint64_t, 4>& random);

// The ring of replays in a data directory: "replays/match-<n>.rhreplay", n counting up, the
// newest `kKept` kept.
class ReplayRing {
 public:
  static constexpr int kKept = 20;
  static constexpr std::string_view kFolder = "replays";
  static constexpr std::string_view kExtension = ".rhreplay";

  explicit ReplayRing(std::filesystem::path dataDir) : dir_(std::move(dataDir) / kFolder) {}

  const std::filesystem::path& directory() const { return dir_; }
  // The replays in it, oldest first.
  std::vector<std::filesystem::path> List() const;
  std::optional<std::filesystem::path> Newest() const;
  // Writes `bytes` as the newest replay through the atomic write of the saves, then removes
  // the oldest beyond kKept. Returns the new file, or nothing and `error`.
  std::optional<std::filesystem::path> Add(std::string_view bytes, std::string* error = nullptr) const;

  // The number in a replay's file name, or nothing for another name.
  static std::optional<long long> NumberOf(const std::filesystem::path& file);

 private:
  std::filesystem::path dir_;
};

// The file named on a command line: "last" is the newest of the ring in `dataDir`.
std::filesystem::path ResolveReplayPath(std::string_view given, const std::filesystem::path& dataDir);

}  // namespace QelBase::Replay

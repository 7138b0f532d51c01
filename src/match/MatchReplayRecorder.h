#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/replay/MatchReplay.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class HoldBigBallActor;
class IRimeholtInput;

// Records every match into the data directory's ring of replays: at the countdown what the
// match starts from (the random source, the stage, the time of day, the fighters, what the
// career gave the player), then each frame's length and time scale, the player's steering and
// launch and a checksum of the fighters and the random source, and at the result (or the pause
// menu's leave) the outcome. The file is written through the saves' atomic write, apart from
// the career's stores; a replay that cannot be written is logged and nothing else happens.
// One per game scene, made by content; never in a scene that plays a replay.
class MatchReplayRecorder : public engine::Component {
 public:
  // Scene content: the seed the scene's random source started from, and the rivals' skin
  // template and colour last dealt (kept as each rival is dressed). The player's character
  // skin by its full name.
  std::uint64_t seed = 0;
  std::function<std::pair<int, int>()> LastDealtSkin;
  std::function<std::string()> PlayerWears;
  // The colour chosen for it, if one was.
  std::function<std::optional<std::array<float, 4>>()> PlayerColour;
  // Whether the countdown's steering hint is on screen (read once the countdown's first frame
  // has run).
  std::function<bool()> HintShown;
  // The name of the pilot behind the player's input ("autopilot", "novice"), or empty for the
  // player's own.
  std::function<std::string(const IRimeholtInput&)> PilotOf;
  // Where the ring is kept; empty: the data directory in use when the match ends.
  std::filesystem::path dataDir;

  // The replay written last, if any.
  const std::optional<std::filesystem::path>& lastWritten() const { return lastWritten_; }

  // The fighters of the match under way, the player first, then the rivals still in play in
  // the order they were made: the positions behind every checksum.
  static std::vector<engine::Vector3> FighterPositions();
  // The checksum of the frame just over (see QelBase::Replay::FrameChecksum).
  static std::uint16_t ChecksumNow();
  // What the player's fighter steers by now.
  static engine::Vector3 PlayerSteering();
  // What a finished (or left) match's outcome is, from the eliminations seen.
  static QelBase::Replay::Outcome OutcomeNow(const std::vector<std::string>& eliminations, bool left);
  // The snowball pool now; and put back as `balls` has it (for a replay, before its match).
  static QelBase::Replay::BallPool BallsNow();
  static void RestoreBalls(const QelBase::Replay::BallPool& balls);
  // The part of a replay a match's set-up decides, read at its countdown.
  static QelBase::Replay::MatchReplay StartNow(std::uint64_t seed, const std::vector<std::pair<int, int>>& rivalSkins,
                                               const std::function<std::string()>& playerWears,
                                               const std::function<std::string(const IRimeholtInput&)>& pilotOf);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Begin();
  void OnFrameBegin();
  void End(bool left);

  bool recording_ = false;
  int firstFrame_ = 0;  // Time::frameCount() of the countdown's frame
  QelBase::Replay::MatchReplay replay_;
  std::vector<std::pair<int, int>> dealt_;  // the rivals' skins, as they were made
  std::vector<std::string> eliminations_;
  QelBase::Replay::BallPool balls_;  // as the match's set-up found it
  std::optional<std::filesystem::path> lastWritten_;
};

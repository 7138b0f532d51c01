#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/replay/MatchReplay.h"
#include "engine/core/Component.h"

namespace engine {
class Scene;
}

namespace debug {

class FlowDriver;

// Plays a recorded match again in a game scene built for it (without a recorder, on a data
// directory of its own): the flow driver starts a match from the title; the match gets the
// recorded stage and rivals' skins as it is set up; at its countdown it takes the recorded
// random source, time of day, fighters' names and ranks and the player's spare lives; from
// then on every frame has the recorded length and time scale (NextFrame) and the player's
// steering and launches come from the file through the player's tape, the autopilot (when it
// flew the recorded match) still thinking as it did. After each frame the fighters and the
// random source are set against the recorded checksum, and at the end the outcome against the
// recorded one; the first frame that differs is kept.
class ReplayPlayback : public engine::Component {
 public:
  struct Difference {
    int frame = 0;  // of the match, its countdown's first frame being 0
    std::string what;
  };

  // The replay a command line names ("last": the newest kept in `dataDir`), read and checked
  // for this build; throws QelBase::Replay::ReplayFileError. `file` gets the path read.
  static QelBase::Replay::MatchReplay Load(const std::string& given, const std::filesystem::path& dataDir,
                                           std::filesystem::path* file = nullptr);
  // Into the scene just built with content::ReplaySceneOptions; `replay` is kept.
  static ReplayPlayback& Attach(QelBase::Replay::MatchReplay replay);

  const QelBase::Replay::MatchReplay& replay() const { return replay_; }
  // The length of the frame about to run: during the match the recorded frame's (and its time
  // scale is set), else `otherwise`.
  float NextFrame(float otherwise);
  // The recorded length of the match's next frame; 0 outside the match.
  float NextDelta() const;
  bool InMatch() const { return inMatch_; }
  // The match has reached its end, or gone past the recorded one.
  bool Finished() const { return finished_; }
  const std::optional<Difference>& difference() const { return difference_; }
  // The outcome of this playing, once finished.
  const QelBase::Replay::Outcome& outcome() const { return outcome_; }
  // Frames of the match played so far.
  int framesPlayed() const;

  // Runs `scene` until the match is over: recorded frame lengths in the match, one physics step
  // a frame before it. False when the match never began within `patience` frames.
  bool RunToEnd(engine::Scene& scene, int patience = 6000);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Dress();
  void BeginMatch();
  void OnFrameBegin();
  void EndMatch(bool left);
  void Differs(int frame, std::string what);
  int FrameNow() const;  // the match frame under way

  QelBase::Replay::MatchReplay replay_;
  bool inMatch_ = false;
  bool finished_ = false;
  int firstFrame_ = 0;
  int endFrame_ = -1;
  std::size_t rivalsDressed_ = 0;
  std::vector<std::string> eliminations_;
  std::optional<Difference> difference_;
  QelBase::Replay::Outcome outcome_;
};

}  // namespace debug

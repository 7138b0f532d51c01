#pragma once

namespace engine {
class Scene;
}
namespace debug {
class ReplayPlayback;
}

namespace app {

// Paces a replay watched in the window. The title and the matching before the recorded match
// pass quickly (a few frames of the game for each one shown): they are the set-up, not the
// match. From the countdown on, the recorded frames run in their recorded lengths at `speed`
// times the pace they were played at: each shown frame runs the recorded frames its length of
// watching pays for, so 2 runs twice as many and 0.5 one every other shown frame. Paused,
// nothing runs and the picture stays. After the match's end the result shows at the game's own
// pace for a few seconds; then the watching is over.
class ReplayWatch {
 public:
  static constexpr int kSetupFramesPerShown = 10;
  static constexpr int kMostFramesPerShown = 16;  // a stall does not make the match race after it
  static constexpr double kResultSeconds = 4;

  ReplayWatch(debug::ReplayPlayback& playback, double speed) : playback_(playback), speed_(speed) {}

  // Runs in `scene` what `wallSeconds` of watching owes it.
  void Advance(engine::Scene& scene, float wallSeconds);
  void TogglePause() { paused_ = !paused_; }
  bool paused() const { return paused_; }
  bool Over() const { return afterEnd_ >= kResultSeconds; }

 private:
  debug::ReplayPlayback& playback_;
  double speed_;
  bool paused_ = false;
  double owed_ = 0;      // watching time not yet paid in recorded frames, at the replay's pace
  double afterEnd_ = 0;  // seconds shown since the match ended
};

}  // namespace app

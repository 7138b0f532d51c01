#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Scene;
}

namespace app {

// Where each frame's time goes, printed once a second and summed up at exit: logic (the frame's
// callbacks and routines), physics (its fixed steps) and render (gathering, drawing and
// presenting). Measured on the wall clock by the front only; the game never sees it.
class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameStats(std::FILE* out) : out_(out) {}

  // Puts the probe that marks the physics steps into `scene`; call before anything else is built
  // so that its callbacks run first in each phase.
  void Attach(engine::Scene& scene);

  void BeginFrame() { frameStart_ = Clock::now(), stepsStart_.reset(), stepsEnd_.reset(); }
  void EndLogic() { logicEnd_ = Clock::now(); }
  // `uiDrawCalls`: the interface's share, drawn after the scene's `drawCalls`.
  void EndFrame(int drawCalls, int uiDrawCalls = 0);
  void PrintSummary();

  // From the probe.
  void OnStep() {
    if (!stepsStart_) stepsStart_ = Clock::now();
  }
  void OnUpdate() {
    if (stepsStart_ && !stepsEnd_) stepsEnd_ = Clock::now();
  }

 private:
  struct Sample {
    double logic, physics, render;
    int drawCalls, uiDrawCalls;
  };
  void PrintSecond();

  std::FILE* out_;
  Clock::time_point frameStart_, logicEnd_;
  std::optional<Clock::time_point> stepsStart_, stepsEnd_;
  Clock::time_point secondStart_ = Clock::now();
  std::vector<Sample> second_, all_;
};

}  // namespace app

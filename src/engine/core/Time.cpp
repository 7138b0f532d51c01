#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  int frameCount = 0;
  long long fixedSteps = 0;
  bool inFixedStep = false;
  float timeScale = 1;
  int targetFrameRate = -1;
};
TimeState state;
}  // namespace

float Time::deltaTime() { return state.inFixedStep ? kFixedDeltaTime : state.deltaTime; }
float Time::unscaledDeltaTime() { return state.unscaledDeltaTime; }
double Time::time() { return state.inFixedStep ? state.fixedTime : state.time; }
double Time::unscaledTime() { return state.unscaledTime; }
double Time::fixedTime() { return state.fixedTime; }
int Time::frameCount() { return state.frameCount; }
long long Time::fixedStepCount() { return state.fixedSteps; }
bool Time::inFixedTimeStep() { return state.inFixedStep; }
float Time::timeScale() { return state.timeScale; }
void Time::setTimeScale(float scale) { state.timeScale = std::max(0.0f, scale); }
int Time::targetFrameRate() { return state.targetFrameRate; }
void Time::setTargetFrameRate(int fps) { state.targetFrameRate = fps; }

void Time::Reset() { state = TimeState{}; }

void Time::BeginFrame(float unscaledDelta) {
  unscaledDelta = std::max(0.0f, unscaledDelta);
  state.frameCount++;
  state.unscaledDeltaTime = unscaledDelta;
  state.unscaledTime += unscaledDelta;
  state.deltaTime = std::min(unscaledDelta, kMaximumDeltaTime) * state.timeScale;
  state.time += state.deltaTime;
}

void Time::BeginFixedStep() {
  state.inFixedStep = true;
  state.fixedSteps++;
  state.fixedTime += kFixedDeltaTime;
}

void Time::EndFixedStep() { state.inFixedStep = false; }

void Time::SetFixedTime(double seconds) { state.fixedTime = seconds; }

}  // namespace engine

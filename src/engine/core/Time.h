#pragma once

namespace engine {

// Frame and physics-step time of the running scene. Scaled time stops when timeScale is 0;
// unscaled time always follows the clock.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  // A long frame (a stall, a debugger) advances game time by at most this much.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  static float deltaTime();           // scaled length of this frame (fixed step length inside a step)
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return kFixedDeltaTime; }
  static double time();               // scaled seconds since the scene started
  static double unscaledTime();
  static double fixedTime();          // scaled time of the last physics step
  static int frameCount();            // frames begun so far; the first frame is 1
  static long long fixedStepCount();
  static bool inFixedTimeStep();
  static float timeScale();
  static void setTimeScale(float scale);
  static int targetFrameRate();       // -1 means as fast as possible
  static void setTargetFrameRate(int fps);

 private:
  friend class Scene;
  static void Reset();
  static void BeginFrame(float unscaledDelta);
  static void BeginFixedStep();
  static void EndFixedStep();
  static void SetFixedTime(double seconds);
};

}  // namespace engine

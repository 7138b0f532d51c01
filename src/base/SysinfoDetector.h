#pragma once

#include <chrono>

#include "base/SingletonDefine.h"
#include "engine/platform/Device.h"
#include "engine/platform/SystemClock.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Event.h"

namespace QelBase {

// Reports what happens to the application as a whole: going to the background and coming back
// (with the time spent away), closing, and the device turning while the screen may follow it.
//
// The singleton listens to the platform's pause and quit reports (engine::Input) from the
// moment it becomes the singleton. Resume durations come from the calendar clock
// (engine::SystemClock), since game time does not run while the app is away. The orientation
// watcher is a routine of this component and ends with it. Nothing in the game listens to the
// application events yet; they are here for the scene.
class SysinfoDetector : public SingletonDefine<SysinfoDetector> {
 public:
  // How often the watcher reads the device orientation, game seconds.
  static constexpr float kOrientationCheckInterval = 0.1f;

  engine::Event<> OnSuspend;
  // The time since the suspension began.
  engine::Event<std::chrono::microseconds> OnResume;
  engine::Event<> OnQuit;
  // The device turned to another upright orientation.
  engine::Event<engine::DeviceOrientation> OnChangeOrientation;

  engine::LocalDateTime suspendedDateTime{};
  bool isSuspended = false;

  // More than one upright orientation is allowed for automatic rotation.
  static bool IsOrientationRotatable();
  static bool HasNetworkConnection();

  // Starts watching the device orientation every kOrientationCheckInterval. A reading that is
  // not upright (lying flat, unknown) is never reported; when the watch starts on one, the
  // first later reading is taken silently as the starting orientation.
  engine::RoutineHandle DetectOrientationChange();

  // The platform's reports; a second pause while suspended, or a resume without a pause,
  // changes nothing.
  void OnApplicationPause(bool pause);
  void OnApplicationQuit();

 protected:
  void SetUpValidly() override;

 private:
  engine::Routine WatchOrientation();
};

}  // namespace QelBase

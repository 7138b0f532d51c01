#include "base/SysinfoDetector.h"

#include "engine/platform/Input.h"
#include "engine/platform/Network.h"
#include "engine/platform/Screen.h"

namespace QelBase {

using engine::DeviceOrientation;

bool SysinfoDetector::IsOrientationRotatable() {
  const engine::Screen::AutoRotation allowed = engine::Screen::autoRotation();
  const int count = int{allowed.portrait} + int{allowed.portraitUpsideDown} + int{allowed.landscapeLeft} +
                    int{allowed.landscapeRight};
  return count > 1;
}

bool SysinfoDetector::HasNetworkConnection() { return engine::Network::IsReachable(); }

void SysinfoDetector::SetUpValidly() {
  // The game has one scene for the whole run, so surviving a scene load needs nothing here.
  engine::Input::OnApplicationPause().Subscribe(*this, [this](bool pause) { OnApplicationPause(pause); });
  engine::Input::OnApplicationQuit().Subscribe(*this, [this] { OnApplicationQuit(); });
  if (IsOrientationRotatable()) DetectOrientationChange();
}

engine::RoutineHandle SysinfoDetector::DetectOrientationChange() { return StartCoroutine(WatchOrientation()); }

engine::Routine SysinfoDetector::WatchOrientation() {
  DeviceOrientation remembered = engine::Device::orientation();
  for (;;) {
    co_await engine::Wait::Seconds(kOrientationCheckInterval);
    const DeviceOrientation current = engine::Device::orientation();
    if (!engine::IsUpright(remembered)) {
      remembered = current;
      continue;
    }
    if (engine::IsUpright(current) && current != remembered) {
      remembered = current;
      OnChangeOrientation.Invoke(current);
    }
  }
}

void SysinfoDetector::OnApplicationPause(bool pause) {
  if (pause && !isSuspended) {
    isSuspended = true;
    suspendedDateTime = engine::SystemClock::Now();
    OnSuspend.Invoke();
  } else if (!pause && isSuspended) {
    isSuspended = false;
    OnResume.Invoke(engine::SystemClock::Now() - suspendedDateTime);
  }
}

void SysinfoDetector::OnApplicationQuit() { OnQuit.Invoke(); }

}  // namespace QelBase

#include "engine/platform/Device.h"

#include "engine/core/RunState.h"

namespace engine {
namespace {
DeviceOrientation current = DeviceOrientation::Portrait;
bool resetRegistered = false;
}  // namespace

bool IsUpright(DeviceOrientation orientation) {
  switch (orientation) {
    case DeviceOrientation::Portrait:
    case DeviceOrientation::PortraitUpsideDown:
    case DeviceOrientation::LandscapeLeft:
    case DeviceOrientation::LandscapeRight:
      return true;
    default:
      return false;
  }
}

const char* ToString(DeviceOrientation orientation) {
  switch (orientation) {
    case DeviceOrientation::Unknown: return "Unknown";
    case DeviceOrientation::Portrait: return "Portrait";
    case DeviceOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case DeviceOrientation::LandscapeLeft: return "LandscapeLeft";
    case DeviceOrientation::LandscapeRight: return "LandscapeRight";
    case DeviceOrientation::FaceUp: return "FaceUp";
    case DeviceOrientation::FaceDown: return "FaceDown";
  }
  return "Unknown";
}

DeviceOrientation Device::orientation() { return current; }

void Device::SetOrientation(DeviceOrientation orientation) {
  if (!resetRegistered) {
    resetRegistered = true;
    RunState::OnReset([] {
      current = DeviceOrientation::Portrait;
      resetRegistered = false;
    });
  }
  current = orientation;
}

}  // namespace engine

#pragma once

namespace engine {

// How the device is held, as its motion sensor reads it. The four upright readings are the
// ones a screen can turn to; a phone lying on a table reads face up or face down, and a sensor
// that has not settled reads unknown.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

// Portrait, portrait upside down, landscape left or landscape right.
bool IsUpright(DeviceOrientation orientation);
const char* ToString(DeviceOrientation orientation);

// The device's own readings. The front keeps them current (the desktop window reports portrait
// while it is taller than wide, landscape left otherwise); every run starts in portrait.
class Device {
 public:
  static DeviceOrientation orientation();
  static void SetOrientation(DeviceOrientation orientation);
};

}  // namespace engine

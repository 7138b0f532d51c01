#pragma once

#if RIMEHOLT_DESKTOP

#include <SDL.h>

#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/Mixer.h"

namespace app {

// The window's speaker: SDL's own audio device, fed by our mixer on SDL's audio thread. The
// game's requests wait in a queue the audio thread takes at the start of each buffer, so a sound
// is heard at most one buffer after it was asked for. SDL's device is used rather than a mixing
// library because it plays the same in the web build as it is. A machine without sound logs one
// line and plays nothing; the game runs as it would with sound.
class AudioDevice {
 public:
  // Samples per buffer: 1024 at 48 kHz is 21.3 ms from a request to its first sample.
  static constexpr Uint16 kBufferSamples = 1024;

  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool open() const { return device_ != 0; }
  SDL_AudioDeviceID id() const { return device_; }
  // The window went away or came back: the device stops where it is and goes on from there, so
  // the music carries on where it stopped.
  void SetAway(bool away);

 private:
  static void Fill(void* self, Uint8* stream, int bytes);

  std::unique_ptr<engine::audio::Mixer> mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  bool away_ = false;
  std::mutex mutex_;
  std::vector<engine::Audio::Request> pending_, taken_;
};

}  // namespace app

#endif  // RIMEHOLT_DESKTOP

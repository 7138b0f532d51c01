#if RIMEHOLT_DESKTOP

#include "app/AudioDevice.h"

#include <string>
#include <utility>

#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

namespace app {

AudioDevice::AudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Warning(std::string("No audio device (") + SDL_GetError() + "); the game plays without sound");
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = engine::audio::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &AudioDevice::Fill;
  want.userdata = this;
  // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always makes
  // 48 kHz mono.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    engine::Log::Warning(std::string("No audio device (") + SDL_GetError() + "); the game plays without sound");
    return;
  }
  // A request waits at most one buffer to be taken and one more to be heard.
  engine::Log::Info("Audio: " + std::to_string(have.freq) + " Hz, " + std::to_string(have.samples) +
                    " samples a buffer (" + std::to_string(1000 * have.samples / have.freq) + " ms)");
  mixer_ = std::make_unique<engine::audio::Mixer>();
  engine::audio::LoadSoundBank(engine::audio::DefaultSoundBankDirectory(), *mixer_);
  engine::Audio::SetOutput([this](const engine::Audio::Request& request) {
    std::lock_guard lock(mutex_);
    pending_.push_back(request);
  });
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (device_ != 0) {
    engine::Audio::SetOutput({});
    SDL_CloseAudioDevice(device_);
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::SetAway(bool away) {
  if (device_ == 0 || away == away_) return;
  away_ = away;
  SDL_PauseAudioDevice(device_, away ? 1 : 0);
}

void AudioDevice::Fill(void* self, Uint8* stream, int bytes) {
  auto& device = *static_cast<AudioDevice*>(self);
  {
    std::lock_guard lock(device.mutex_);
    std::swap(device.pending_, device.taken_);
  }
  for (const engine::Audio::Request& request : device.taken_) device.mixer_->Apply(request);
  device.taken_.clear();
  device.mixer_->Render(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2);
}

}  // namespace app

#endif  // RIMEHOLT_DESKTOP

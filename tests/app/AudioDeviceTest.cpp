#if RIMEHOLT_DESKTOP

#include "app/AudioDevice.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/platform/Audio.h"

namespace {

// A machine without sound: the device says so in one line, and the game's requests go nowhere
// without complaint.
TEST(AudioDeviceTest, WithoutADeviceOneLineIsLoggedAndNothingPlays) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::LogCapture log;
  {
    app::AudioDevice device;
    EXPECT_FALSE(device.open());
    engine::Audio::Play("ui_click");
    engine::Audio::PlayMusic("music_title");
    device.SetAway(true);
  }
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.Entries()[0].text.rfind("No audio device (", 0), 0u) << log.Entries()[0].text;
  EXPECT_EQ(engine::Audio::RequestCount(), 2u);  // still recorded, as in a headless run
  engine::RunState::Reset();
}

// SDL's device that plays into nothing stands in for a sound card: leaving the window stops the
// device where it is (the music with it), coming back goes on from there.
TEST(AudioDeviceTest, TheDeviceStopsWhileTheWindowIsAwayAndGoesOnWhenItIsBack) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    app::AudioDevice device;
    ASSERT_TRUE(device.open());
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device.id()), SDL_AUDIO_PLAYING);
    device.SetAway(true);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device.id()), SDL_AUDIO_PAUSED);
    device.SetAway(false);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device.id()), SDL_AUDIO_PLAYING);
  }
  ::unsetenv("SDL_AUDIODRIVER");
  engine::RunState::Reset();
}

}  // namespace

#endif  // RIMEHOLT_DESKTOP

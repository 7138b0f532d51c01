#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine::audio {

// The game's sounds, as the sound tool left them in the resources: "<dir>/bank.json" names each
// sound's file, its voice limit and whether it loops. Every file is read whole and decoded once,
// at start-up; a play then only points a voice at samples already in memory. What cannot be
// loaded is logged and left out (the game runs on, without that sound). Returns how many
// sounds were added.
int LoadSoundBank(const std::filesystem::path& dir, Mixer& mixer);

// The bank in the packaged resources.
std::filesystem::path DefaultSoundBankDirectory();

}  // namespace engine::audio

/*
 * Fills a mixer from a directory's bank.json, one decoded clip for each usable entry. An
 * unreadable or malformed bank ends the load with 0, while a bad entry costs only that one sound.
 */
#include "engine/audio/SoundBank.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>

#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/FileIO.h"

namespace engine::audio {

std::filesystem::path DefaultSoundBankDirectory() { return Resources::Directory() / "sounds"; }

int LoadSoundBank(const std::filesystem::path& dir, Mixer& mixer) {
  std::string error;
  const std::optional<std::string> text = FileIO::ReadAll(dir / "bank.json", &error);
  if (!text) {
    Log::Warning("No sound bank (" + error + "); the game is silent");
    return 0;
  }
  // With exceptions turned off, broken JSON gives a discarded value, which fails the is_object
  // test below.
  const nlohmann::json bank = nlohmann::json::parse(*text, nullptr, false);
  if (!bank.is_object() || !bank.contains("sounds") || !bank["sounds"].is_object()) {
    Log::Warning((dir / "bank.json").string() + " is not a sound bank; the game is silent");
    return 0;
  }
  int loaded = 0;
  for (const auto& [name, entry] : bank["sounds"].items()) {
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
      Log::Warning("Sound '" + name + "' names no file; it is not heard");
      continue;
    }
    const std::filesystem::path file = dir / entry["file"].get<std::string>();
    const std::optional<std::string> bytes = FileIO::ReadAll(file, &error);
    if (!bytes) {
      Log::Warning("Sound '" + name + "': " + error);
      continue;
    }
    try {
      Pcm pcm = DecodeWav(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
      // The mixer steps through samples at its own rate without converting, so a 44100 Hz file
      // would play about 9% too fast and sharp.
      if (pcm.sampleRate != kSampleRate) {
        throw WavError(std::to_string(pcm.sampleRate) + " Hz, not " + std::to_string(kSampleRate));
      }
      Clip clip;
      clip.samples = std::move(pcm.samples);
      // A missing key takes the default, but one of the wrong type throws the json exception
      // caught below. Mixer::Add raises a limit under 1 to 1.
      clip.maxVoices = entry.value("voices", 4);
      clip.loop = entry.value("loop", false);
      mixer.Add(name, std::move(clip));
      ++loaded;
    } catch (const WavError& e) {
      Log::Warning(file.string() + ": " + e.what() + "; '" + name + "' is not heard");
    } catch (const nlohmann::json::exception& e) {
      Log::Warning("Sound '" + name + "': " + e.what() + "; it is not heard");
    }
  }
  return loaded;
}

}  // namespace engine::audio

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine::audio {

// What a player would have heard in a headless run, mixed to a file: the requests of each frame
// start on that frame's first sample, and each frame adds exactly one frame's worth of samples
// (800 at 60 frames a second), so the same run gives the same bytes every time.
class FileRender {
 public:
  // Loads the bank and attaches itself as the speaker's output until destroyed.
  explicit FileRender(const std::filesystem::path& bankDir);
  ~FileRender();
  FileRender(const FileRender&) = delete;
  FileRender& operator=(const FileRender&) = delete;

  // After each frame the game ran.
  void EndFrame();
  // The WAV file, written atomically; false (and `error`) when it cannot be.
  bool Write(const std::filesystem::path& path, std::string* error) const;

  const Mixer& mixer() const { return mixer_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  Mixer mixer_;
  std::vector<std::int16_t> samples_;
};

}  // namespace engine::audio

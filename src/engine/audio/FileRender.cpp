/*
 * Gathers a run's sound in memory: audio requests go straight into a mixer, EndFrame then renders
 * one frame's samples onto the buffer, and Write encodes the whole of it.
 */
#include "engine/audio/FileRender.h"

#include "engine/audio/SoundBank.h"
#include "engine/audio/Wav.h"
#include "engine/platform/FileIO.h"

namespace engine::audio {

FileRender::FileRender(const std::filesystem::path& bankDir) {
  LoadSoundBank(bankDir, mixer_);
  Audio::SetOutput([this](const Audio::Request& request) { mixer_.Apply(request); });
}

// The callback captured `this`, so it must be gone before the mixer is.
FileRender::~FileRender() { Audio::SetOutput({}); }

void FileRender::EndFrame() {
  const std::size_t at = samples_.size();
  // Resizing may move the buffer, so data() is read afterwards.
  samples_.resize(at + kSamplesPerFrame);
  mixer_.Render(samples_.data() + at, kSamplesPerFrame);
}

bool FileRender::Write(const std::filesystem::path& path, std::string* error) const {
  Pcm pcm;
  pcm.sampleRate = kSampleRate;
  pcm.samples = samples_;
  const std::vector<std::uint8_t> bytes = EncodeWav(pcm);
  return FileIO::WriteAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                 error);
}

}  // namespace engine::audio

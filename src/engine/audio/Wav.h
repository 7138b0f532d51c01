#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::audio {

class WavError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// 16-bit PCM, one channel: what the sound tool writes and the mixer plays.
struct Pcm {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
};

// Reads a RIFF/WAVE file held in memory. Only 16-bit PCM in one channel is taken; anything else
// throws WavError saying what it found.
Pcm DecodeWav(std::span<const std::uint8_t> bytes);

// The file's bytes: a 44-byte header and the samples, little-endian on every host.
std::vector<std::uint8_t> EncodeWav(const Pcm& pcm);

}  // namespace engine::audio

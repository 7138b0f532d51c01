#include "engine/audio/Wav.h"

#include <cstring>

namespace engine::audio {
namespace {

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

// Writes into a buffer sized up front.
struct Writer {
  std::vector<std::uint8_t>& out;
  std::size_t at = 0;
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void U16(std::uint16_t v) {
    out[at++] = static_cast<std::uint8_t>(v);
    out[at++] = static_cast<std::uint8_t>(v >> 8);
  }
  void Tag(const char* tag) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(tag[i]);
  }
};

}  // namespace

Pcm DecodeWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) throw WavError("not a RIFF/WAVE file");
  Pcm pcm;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = U32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (size > bytes.size() - body) throw WavError("a chunk runs past the end of the file");
    if (Tag(bytes, at, "fmt ")) {
      if (size < 16) throw WavError("the format chunk is too short");
      const std::uint16_t format = U16(bytes, body), channels = U16(bytes, body + 2), bits = U16(bytes, body + 14);
      if (format != 1 || channels != 1 || bits != 16) {
        throw WavError("format " + std::to_string(format) + ", " + std::to_string(channels) + " channel(s), " +
                       std::to_string(bits) + " bits: only 16-bit PCM in one channel is played");
      }
      pcm.sampleRate = static_cast<int>(U32(bytes, body + 4));
      haveFormat = true;
    } else if (Tag(bytes, at, "data")) {
      if (!haveFormat) throw WavError("samples before the format chunk");
      pcm.samples.resize(size / 2);
      for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        pcm.samples[i] = static_cast<std::int16_t>(U16(bytes, body + 2 * i));
      }
      return pcm;
    }
    at = body + size + (size & 1);
  }
  throw WavError(haveFormat ? "no samples" : "no format chunk");
}

std::vector<std::uint8_t> EncodeWav(const Pcm& pcm) {
  const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  std::vector<std::uint8_t> out(44 + dataBytes);
  Writer w{out};
  w.Tag("RIFF");
  w.U32(36 + dataBytes);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(1);  // mono
  w.U32(static_cast<std::uint32_t>(pcm.sampleRate));
  w.U32(static_cast<std::uint32_t>(pcm.sampleRate) * 2);
  w.U16(2);
  w.U16(16);
  w.Tag("data");
  w.U32(dataBytes);
  for (std::int16_t s : pcm.samples) w.U16(static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace engine::audio

#include "engine/ui/ImageFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

// Static, so that another unit built with its own copy of the decoder cannot clash with ours.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
// Only PNG is ever shipped or loaded; every other decoder left out is one less to trust with
// bytes from a file.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin());
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// Walks the chunks (length, type, data, checksum) up to the closing one without inflating any:
// true when every chunk lies inside the bytes, at least one holds picture data and the last
// closes the file.
bool PngChunksComplete(std::span<const std::uint8_t> bytes) {
  std::size_t at = sizeof kPngSignature;
  bool data = false;
  while (bytes.size() - at >= 12) {
    const std::size_t length = BigEndian32(&bytes[at]);
    const std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    if (length > bytes.size() - at - 12) return false;
    if (type == "IDAT") data = true;
    if (type == "IEND") return data;
    at += 12 + length;
  }
  return false;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ImageFileError(file.string() + ": cannot be opened");
  // In blocks rather than through a character iterator, which costs more than the decoding of
  // a small picture.
  std::vector<std::uint8_t> bytes;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    bytes.insert(bytes.end(), block, block + in.gcount());
    if (!in) break;
  }
  if (in.bad()) throw ImageFileError(file.string() + ": cannot be read");
  return bytes;
}

// True when the first picture data chunk is empty. The decoder copies a chunk's data into its
// buffer, which it only makes for data: for an empty first chunk it copies nothing to a null
// pointer, undefined behaviour that a sanitizer stops on. No writer of ours makes such a chunk.
bool FirstDataChunkEmpty(std::span<const std::uint8_t> bytes) {
  std::size_t at = sizeof kPngSignature;
  while (bytes.size() - at >= 12) {
    const std::size_t length = BigEndian32(&bytes[at]);
    if (std::string_view(reinterpret_cast<const char*>(&bytes[at + 4]), 4) == "IDAT") return length == 0;
    if (length > bytes.size() - at - 12) return false;
    at += 12 + length;
  }
  return false;
}

// The picture's size from its header, refused before anything is decoded when its pixels would
// not fit kMaxImageBytes (a header may claim a size no file of ours has) or when the decoder
// could not take it safely.
void CheckBeforeDecoding(std::span<const std::uint8_t> bytes, const std::string& what, int& width, int& height) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw ImageFileError(what + ": the file is too large");
  }
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
    throw ImageFileError(what + ": not a readable picture (" + stbi_failure_reason() + ")");
  }
  if (width <= 0 || height <= 0 ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 > kMaxImageBytes) {
    throw ImageFileError(what + ": a " + std::to_string(width) + "x" + std::to_string(height) +
                         " picture is larger than any we load");
  }
  if (IsPng(bytes) && FirstDataChunkEmpty(bytes)) {
    throw ImageFileError(what + ": not a readable picture (its first data chunk is empty)");
  }
}

}  // namespace

std::shared_ptr<Texture2D> DecodeImage(std::span<const std::uint8_t> bytes, std::string name,
                                       const std::string& what) {
  if (bytes.empty()) throw ImageFileError(what + ": the file is empty");
  int width = 0, height = 0, channels = 0;
  CheckBeforeDecoding(bytes, what, width, height);
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                        &channels, 4);
  if (!data) throw ImageFileError(what + ": not a readable picture (" + stbi_failure_reason() + ")");
  auto texture = std::make_shared<Texture2D>(std::move(name), width, height, Texture2D::Format::RGBA8);
  std::copy(data, data + texture->pixels().size(), texture->pixels().begin());
  stbi_image_free(data);
  return texture;
}

std::shared_ptr<Texture2D> LoadImageFile(const std::filesystem::path& file, std::string name) {
  std::vector<std::uint8_t> bytes = ReadBytes(file);
  if (name.empty()) name = file.stem().string();
  return DecodeImage(bytes, std::move(name), file.string());
}

std::shared_ptr<Texture2D> OpenImageFile(const std::filesystem::path& file, std::string name) {
  std::vector<std::uint8_t> bytes = ReadBytes(file);
  if (name.empty()) name = file.stem().string();
  const std::string what = file.string();
  if (!IsPng(bytes)) return DecodeImage(bytes, std::move(name), what);
  int width = 0, height = 0;
  CheckBeforeDecoding(bytes, what, width, height);
  if (!PngChunksComplete(bytes)) {
    throw ImageFileError(what + ": not a readable picture (it ends before its last chunk)");
  }
  auto decode = [bytes = std::move(bytes), what](std::vector<std::uint8_t>& pixels) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
      Log::Error(what + ": not a readable picture (" + stbi_failure_reason() + "); it is drawn transparent");
      return;
    }
    pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
  };
  return std::make_shared<Texture2D>(std::move(name), width, height, Texture2D::Format::RGBA8, std::move(decode));
}

}  // namespace engine

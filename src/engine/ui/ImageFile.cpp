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

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ImageFileError(file.string() + ": cannot be opened");
  // In blocks rather than through a character iterator, which costs more than the decoding of
  // a small picture.
  std::vector<std::uint8_t> bytes;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    // As bytes of the vector's own type, so that the insert is one copy and not a conversion
    // of each character.
    const auto* read = reinterpret_cast<const std::uint8_t*>(block);
    bytes.insert(bytes.end(), read, read + in.gcount());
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
// The header alone: the decoder reads the size from the start of the file.
void CheckHeader(std::span<const std::uint8_t> bytes, const std::string& what, int& width, int& height) {
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
    throw ImageFileError(what + ": not a readable picture (" + stbi_failure_reason() + ")");
  }
  if (width <= 0 || height <= 0 ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 > kMaxImageBytes) {
    throw ImageFileError(what + ": a " + std::to_string(width) + "x" + std::to_string(height) +
                         " picture is larger than any we load");
  }
}

void CheckBeforeDecoding(std::span<const std::uint8_t> bytes, const std::string& what, int& width, int& height) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw ImageFileError(what + ": the file is too large");
  }
  CheckHeader(bytes, what, width, height);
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
  if (name.empty()) name = file.stem().string();
  const std::string what = file.string();
  // Only the signature, the header chunk and each later chunk's length and type are read here:
  // the data, most of the file, waits for the first draw, which a headless run never makes.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ImageFileError(what + ": cannot be opened");
  std::error_code sizeError;
  const std::uintmax_t fileSize = std::filesystem::file_size(file, sizeError);
  if (sizeError) throw ImageFileError(what + ": cannot be read");
  constexpr std::size_t kHead = 64;  // the signature and a header chunk, with room to spare
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uintmax_t>(fileSize, kHead)));
  if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) {
    throw ImageFileError(what + ": cannot be read");
  }
  if (!IsPng(head)) {
    in.close();
    return DecodeImage(ReadBytes(file), std::move(name), what);
  }
  if (fileSize > static_cast<std::uintmax_t>(std::numeric_limits<int>::max())) {
    throw ImageFileError(what + ": the file is too large");
  }
  int width = 0, height = 0;
  CheckHeader(head, what, width, height);
  // Every chunk (length, type, data, checksum) must lie inside the file, at least one hold
  // picture data, the first of those not be empty (see FirstDataChunkEmpty), and the last
  // close the file; only each chunk's length and type are read.
  std::uintmax_t at = sizeof kPngSignature;
  bool data = false, complete = false;
  while (fileSize - at >= 12) {
    std::uint8_t chunk[8];
    if (!in.seekg(static_cast<std::streamoff>(at)) || !in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
      throw ImageFileError(what + ": cannot be read");
    }
    const std::uintmax_t length = BigEndian32(chunk);
    const std::string_view type(reinterpret_cast<const char*>(chunk + 4), 4);
    if (type == "IDAT" && !data && length == 0) {
      throw ImageFileError(what + ": not a readable picture (its first data chunk is empty)");
    }
    if (length > fileSize - at - 12) break;
    if (type == "IDAT") data = true;
    if (type == "IEND") {
      complete = data;
      break;
    }
    at += 12 + length;
  }
  if (!complete) throw ImageFileError(what + ": not a readable picture (it ends before its last chunk)");
  auto decode = [file, what, width, height](std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> bytes;
    try {
      bytes = ReadBytes(file);
    } catch (const ImageFileError& e) {
      Log::Error(std::string(e.what()) + "; it is drawn transparent");
      return;
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* decoded = bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max())
                           ? stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4)
                           : nullptr;
    if (!decoded) {
      Log::Error(what + ": not a readable picture (" + (bytes.empty() ? "the file is empty" : stbi_failure_reason()) +
                 "); it is drawn transparent");
      return;
    }
    if (w == width && h == height) {
      pixels.assign(decoded, decoded + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    } else {
      Log::Error(what + ": the picture is now " + std::to_string(w) + "x" + std::to_string(h) + ", not the " +
                 std::to_string(width) + "x" + std::to_string(height) + " it was opened at; it is drawn transparent");
    }
    stbi_image_free(decoded);
  };
  return std::make_shared<Texture2D>(std::move(name), width, height, Texture2D::Format::RGBA8, std::move(decode));
}

}  // namespace engine

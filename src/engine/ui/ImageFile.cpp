/*
 * Turns PNG or JPEG bytes, from memory or a file, into an RGBA8 texture. LoadImageFile reads the
 * whole file and passes it to DecodeImage, and both report failure by throwing ImageFileError with
 * the source's name in front.
 */
#include "engine/ui/ImageFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

// Static, so that another unit built with its own copy of the decoder cannot clash with ours.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace engine {

std::shared_ptr<Texture2D> DecodeImage(std::span<const std::uint8_t> bytes, std::string name,
                                       const std::string& what) {
  if (bytes.empty()) throw ImageFileError(what + ": the file is empty");
  // The decoder takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw ImageFileError(what + ": the file is too large");
  }
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for four channels whatever the picture holds; `channels` receives the file's
  // own count.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                        &channels, 4);
  if (!data) throw ImageFileError(what + ": not a readable picture (" + stbi_failure_reason() + ")");
  auto texture = std::make_shared<Texture2D>(std::move(name), width, height, Texture2D::Format::RGBA8);
  std::copy(data, data + texture->pixels().size(), texture->pixels().begin());
  stbi_image_free(data);
  return texture;
}

std::shared_ptr<Texture2D> LoadImageFile(const std::filesystem::path& file, std::string name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ImageFileError(file.string() + ": cannot be opened");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ImageFileError(file.string() + ": cannot be read");
  // Without a name the texture takes the file's, less folder and extension: "ui/play.png" gives
  // "play".
  if (name.empty()) name = file.stem().string();
  return DecodeImage(bytes, std::move(name), file.string());
}

}  // namespace engine

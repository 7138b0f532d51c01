#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

// An 8-bit RGBA PNG, filtered and deflated; empty when the image cannot be encoded.
std::vector<std::uint8_t> EncodePng(const Image& image);
// Written as the saves are (FileIO::WriteAtomically), so a reader never sees half a file.
bool WritePng(const std::string& path, const Image& image);

// Any PNG as 8-bit RGBA (at most 16384 pixels each way); nothing for a damaged or cut file.
std::optional<Image> DecodePng(const std::vector<std::uint8_t>& bytes);
std::optional<Image> ReadPng(const std::string& path);

}  // namespace gfx

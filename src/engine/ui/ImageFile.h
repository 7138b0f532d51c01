#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/ui/Texture.h"

namespace engine {

// A picture file that cannot be used: missing, unreadable, or not a picture we can decode.
class ImageFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most bytes a decoded picture may take (width x height x 4): 4096 x 4096, each side twice
// that of the interface atlas. A header that claims more is refused before decoding.
constexpr std::uint64_t kMaxImageBytes = std::uint64_t{4096} * 4096 * 4;

// Decodes a PNG into an RGBA8 texture, rows from the top, straight alpha; no other format is
// read. The texture is named `name`, or after the file when `name` is empty. Throws
// ImageFileError with the file and the reason.
std::shared_ptr<Texture2D> LoadImageFile(const std::filesystem::path& file, std::string name = {});

// The same, but a PNG is only checked now: its header read for the size, its chunks walked to
// the last one, so that a file that is no picture or is cut short is refused here as above. The
// pixels are decoded on the texture's first pixels() call; should that fail (data damaged inside
// a whole file), the error is logged naming the file and the picture stays transparent. A file
// that is no PNG is refused at once.
std::shared_ptr<Texture2D> OpenImageFile(const std::filesystem::path& file, std::string name = {});

// The same from bytes already in memory; `what` names them in errors.
std::shared_ptr<Texture2D> DecodeImage(std::span<const std::uint8_t> bytes, std::string name,
                                       const std::string& what);

}  // namespace engine

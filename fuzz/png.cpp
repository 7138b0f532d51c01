// A picture file, read by the decoder the game ships (PNG only), both ways the game reads one:
// decoded at once, and opened with the pixels decoded on first use. Either way a picture that
// is accepted has exactly the pixels its size calls for, within the size cap, and when both
// accept it they agree on its size.

#include "engine/ui/ImageFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  std::shared_ptr<engine::Texture2D> decoded;
  try {
    decoded = engine::DecodeImage({data, size}, "picture", "picture.png");
  } catch (const engine::ImageFileError&) {
  }
  if (decoded) {
    const auto pixels = static_cast<std::uint64_t>(decoded->width()) * static_cast<std::uint64_t>(decoded->height()) * 4;
    fuzz::Check(decoded->width() > 0 && decoded->height() > 0 && pixels <= engine::kMaxImageBytes,
                "a picture beyond the size cap was decoded");
    fuzz::Check(decoded->pixels().size() == pixels, "a decoded picture has other pixels than its size");
  }

  fuzz::RemoveContents(fuzz::Scratch());
  const std::filesystem::path file = fuzz::Scratch() / "picture.png";
  fuzz::WriteFile(file, fuzz::Text(data, size));
  std::shared_ptr<engine::Texture2D> opened;
  try {
    opened = engine::OpenImageFile(file);
  } catch (const engine::ImageFileError&) {
  }
  // Opening checks the file without decoding it: it accepts some that decoding refuses (data
  // damaged inside a whole file, drawn transparent) and refuses some the decoder would take (a
  // last chunk that claims more bytes than the file has), so neither way bounds the other.
  if (opened) {
    const auto pixels = static_cast<std::uint64_t>(opened->width()) * static_cast<std::uint64_t>(opened->height()) * 4;
    fuzz::Check(pixels <= engine::kMaxImageBytes, "a picture beyond the size cap was opened");
    fuzz::Check(opened->pixels().size() == pixels, "an opened picture has other pixels than its size");
    if (decoded) {
      fuzz::Check(opened->width() == decoded->width() && opened->height() == decoded->height(),
                  "opening and decoding disagree on a picture's size");
    }
  }
  return 0;
}

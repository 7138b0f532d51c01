#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A picture the interface draws from, kept in memory for the whole run: a page of the glyph
// atlas, or a sprite atlas. Headless runs fill and read it like any other; the renderer
// uploads it on first use and again whenever its version moves on.
//
// A texture may be made with its size only and a source that fills its pixels on the first
// call of pixels(): a picture file is then decoded when something draws from it, not when it is
// loaded, and a run that never draws (headless) never pays for the decoding. The source runs on
// the thread that first asks for the pixels, once; like the rest of the interface, a texture is
// used from one thread.
class Texture2D {
 public:
  enum class Format {
    RGBA8,   // four bytes per pixel, straight (not premultiplied) alpha
    Alpha8,  // one byte per pixel: coverage, drawn in the vertex colour (glyphs)
  };
  // Gets the pixels empty and fills them, rows from the top; pixels it leaves at any other size
  // than the texture's are replaced by transparent ones.
  using PixelSource = std::function<void(std::vector<std::uint8_t>& pixels)>;

  Texture2D(std::string name, int width, int height, Format format)
      : id_(NextId()), name_(std::move(name)), width_(width), height_(height), format_(format),
        pixels_(ByteSize(width, height, format)) {}
  Texture2D(std::string name, int width, int height, Format format, PixelSource source)
      : id_(NextId()), name_(std::move(name)), width_(width), height_(height), format_(format),
        source_(std::move(source)) {}
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int id() const { return id_; }  // unique for the run, never 0
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  static std::size_t BytesPerPixel(Format f) { return f == Format::RGBA8 ? 4 : 1; }

  // Rows from the top; after writing, call MarkChanged so the renderer uploads again.
  std::vector<std::uint8_t>& pixels() {
    if (source_) Fill();
    return pixels_;
  }
  const std::vector<std::uint8_t>& pixels() const {
    if (source_) Fill();
    return pixels_;
  }
  // False while a source has yet to fill the pixels.
  bool pixelsReady() const { return !source_; }
  std::uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }

 private:
  static int NextId() {
    static int next = 0;
    return ++next;
  }
  static std::size_t ByteSize(int width, int height, Format format) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BytesPerPixel(format);
  }
  void Fill() const {
    // Taken out first: a source runs once, whatever it does.
    PixelSource source = std::move(source_);
    source_ = nullptr;
    const std::size_t size = ByteSize(width_, height_, format_);
    try {
      source(pixels_);
    } catch (...) {
      pixels_.assign(size, 0);  // a source that fails leaves a blank picture of the right size
      throw;
    }
    if (pixels_.size() != size) pixels_.assign(size, 0);
  }

  int id_;
  std::string name_;
  int width_, height_;
  Format format_;
  // Mutable: filling from the source on first read is not a change anyone can see.
  mutable std::vector<std::uint8_t> pixels_;
  mutable PixelSource source_;
  std::uint64_t version_ = 1;
};

}  // namespace engine

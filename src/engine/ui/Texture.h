#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture the interface draws from, kept in memory for the whole run: a page of the glyph
// atlas, or a sprite atlas. Headless runs fill and read it like any other; the renderer
// uploads it on first use and again whenever its version moves on.
class Texture2D {
 public:
  enum class Format {
    RGBA8,   // four bytes per pixel, straight (not premultiplied) alpha
    Alpha8,  // one byte per pixel: coverage, drawn in the vertex colour (glyphs)
  };

  Texture2D(std::string name, int width, int height, Format format)
      : id_(NextId()), name_(std::move(name)), width_(width), height_(height), format_(format),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BytesPerPixel(format)) {}
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int id() const { return id_; }  // unique for the run, never 0
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  static std::size_t BytesPerPixel(Format f) { return f == Format::RGBA8 ? 4 : 1; }

  // Rows from the top; after writing, call MarkChanged so the renderer uploads again.
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }

 private:
  static int NextId() {
    static int next = 0;
    return ++next;
  }

  int id_;
  std::string name_;
  int width_, height_;
  Format format_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/ui/Texture.h"

namespace engine::text {

class FontFace;

// A rasterised glyph's place in the atlas and its bitmap's offset from the pen, in pixels.
struct AtlasGlyph {
  const Texture2D* page = nullptr;  // null: nothing to draw (a space)
  int x = 0, y = 0, width = 0, height = 0;  // in the page, rows from the top
  int left = 0, top = 0;  // bitmap's left edge right of the pen, top edge above the baseline
};

struct GlyphKey {
  int face = 0;
  unsigned glyph = 0;
  int pixelSize = 0;
  friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

// Glyphs rasterised on first use into Alpha8 pages, packed in shelves (rows of glyphs of about the
// same height) with a blank pixel around each so that filtering never picks up a neighbour; a
// new page starts when the current one is full. Pages live as long as the atlas, so quads keep
// pointing at them; a page is marked changed once per layout that wrote to it.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int pageSize) : pageSize_(pageSize) {}

  // The glyph, rasterised now when it is not in the atlas yet.
  const AtlasGlyph& Get(const FontFace& face, unsigned glyph, int pixelSize);
  // Marks every page written to since the last call.
  void FlushChanges();

  std::optional<GlyphKey> KeyAt(const Texture2D* page, int x, int y) const;
  std::vector<const Texture2D*> pages() const;
  // How many glyphs have been rasterised (or found empty) so far.
  std::size_t size() const { return glyphs_.size(); }

 private:
  struct KeyHash {
    std::size_t operator()(const GlyphKey& k) const {
      return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(k.face) << 48) ^
                                        (static_cast<std::uint64_t>(k.pixelSize) << 32) ^ k.glyph);
    }
  };
  struct Shelf {
    int y, height, x;
  };
  AtlasGlyph Rasterise(const FontFace& face, unsigned glyph, int pixelSize);
  // Where a glyph goes: a page and its top-left pixel there.
  struct Slot {
    int page, x, y;
  };
  // A free place of the size, or none when the glyph cannot fit even on an empty page.
  std::optional<Slot> Place(int width, int height);

  int pageSize_;
  std::vector<std::unique_ptr<Texture2D>> pages_;
  std::vector<bool> dirty_;
  std::vector<Shelf> shelves_;  // of the last page; earlier pages are full
  std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> glyphs_;
  std::unordered_map<std::uint64_t, GlyphKey> byPlace_;  // (page id, x, y) → glyph
  bool reportedTooLarge_ = false;
};

}  // namespace engine::text

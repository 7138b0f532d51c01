#include "engine/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"

namespace engine::text {
namespace {

constexpr int kPadding = 1;  // blank pixels on each side of a glyph

std::uint64_t PlaceKey(int pageId, int x, int y) {
  return (static_cast<std::uint64_t>(pageId) << 40) | (static_cast<std::uint64_t>(x) << 20) |
         static_cast<std::uint64_t>(y);
}

}  // namespace

const AtlasGlyph& GlyphAtlas::Get(const FontFace& face, unsigned glyph, int pixelSize) {
  GlyphKey key{face.id(), glyph, pixelSize};
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  AtlasGlyph placed = Rasterise(face, glyph, pixelSize);
  if (placed.page) byPlace_.emplace(PlaceKey(placed.page->id(), placed.x, placed.y), key);
  return glyphs_.emplace(key, placed).first->second;
}

AtlasGlyph GlyphAtlas::Rasterise(const FontFace& face, unsigned glyph, int pixelSize) {
  AtlasGlyph out;
  FT_Face ft = face.ft();
  if (!ft->size || ft->size->metrics.y_ppem != pixelSize || ft->size->metrics.x_ppem != pixelSize) {
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return out;
  }
  // Light hinting moves outlines vertically only, so the advances the shaper gave still hold.
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return out;
  if (face.syntheticBold()) FT_GlyphSlot_Embolden(ft->glyph);
  if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bitmap = ft->glyph->bitmap;
  out.left = ft->glyph->bitmap_left;
  out.top = ft->glyph->bitmap_top;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  if (out.width == 0 || out.height == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    out.width = out.height = 0;
    return out;
  }
  const std::optional<Slot> slot = Place(out.width, out.height);
  if (!slot) {
    if (!reportedTooLarge_) {
      reportedTooLarge_ = true;
      Log::Warning("Text: a glyph of " + std::to_string(pixelSize) + " px does not fit an atlas page of " +
                   std::to_string(pageSize_) + " px; glyphs that large are not drawn");
    }
    out.width = out.height = 0;
    return out;
  }
  const auto [page, x, y] = *slot;
  Texture2D& texture = *pages_[static_cast<std::size_t>(page)];
  std::vector<std::uint8_t>& pixels = texture.pixels();
  for (int row = 0; row < out.height; ++row) {
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::copy(source, source + out.width,
              pixels.begin() + static_cast<std::ptrdiff_t>((y + row) * pageSize_ + x));
  }
  dirty_[static_cast<std::size_t>(page)] = true;
  out.page = &texture;
  out.x = x;
  out.y = y;
  return out;
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Place(int width, int height) {
  int cellWidth = width + 2 * kPadding, cellHeight = height + 2 * kPadding;
  if (cellWidth > pageSize_ || cellHeight > pageSize_) return std::nullopt;
  auto take = [&](Shelf& shelf) {
    const Slot slot{static_cast<int>(pages_.size()) - 1, shelf.x + kPadding, shelf.y + kPadding};
    shelf.x += cellWidth;
    return slot;
  };
  if (!pages_.empty()) {
    // A shelf of about the glyph's height first, so that small glyphs do not take tall rows.
    for (Shelf& shelf : shelves_) {
      if (shelf.height >= cellHeight && shelf.height <= cellHeight + cellHeight / 4 + 2 &&
          shelf.x + cellWidth <= pageSize_) {
        return take(shelf);
      }
    }
    int nextY = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (nextY + cellHeight <= pageSize_) {
      shelves_.push_back({nextY, cellHeight, 0});
      return take(shelves_.back());
    }
    // The page is full in height: any shelf tall enough, before opening a page.
    for (Shelf& shelf : shelves_) {
      if (shelf.height >= cellHeight && shelf.x + cellWidth <= pageSize_) {
        return take(shelf);
      }
    }
  }
  pages_.push_back(std::make_unique<Texture2D>("GlyphAtlas" + std::to_string(pages_.size()), pageSize_, pageSize_,
                                               Texture2D::Format::Alpha8));
  dirty_.push_back(false);
  shelves_.clear();
  shelves_.push_back({0, cellHeight, 0});
  return take(shelves_.back());
}

void GlyphAtlas::FlushChanges() {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (dirty_[i]) pages_[i]->MarkChanged();
    dirty_[i] = false;
  }
}

std::optional<GlyphKey> GlyphAtlas::KeyAt(const Texture2D* page, int x, int y) const {
  if (!page) return std::nullopt;
  auto it = byPlace_.find(PlaceKey(page->id(), x, y));
  if (it == byPlace_.end()) return std::nullopt;
  return it->second;
}

std::vector<const Texture2D*> GlyphAtlas::pages() const {
  std::vector<const Texture2D*> list;
  for (const auto& page : pages_) list.push_back(page.get());
  return list;
}

}  // namespace engine::text

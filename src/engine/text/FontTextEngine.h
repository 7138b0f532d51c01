#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/TextEngine.h"

namespace engine::text {

// Where the fonts are and how big the atlas pages are.
struct FontTextOptions {
  // Folders searched, in order, for the font files (each first at its top, then below). Empty:
  // the folder named by the environment variable RIMEHOLT_FONT_DIR when it is set, else the
  // installed font folders (/usr/share/fonts/truetype/dejavu, /usr/share/fonts/opentype/noto,
  // then /usr/share/fonts as a whole).
  std::vector<std::filesystem::path> fontDirectories;
  int atlasPageSize = 1024;  // pixels along each side of an Alpha8 page
};

// The face and glyph behind one quad: for tests and tools that check which font drew what.
struct GlyphOrigin {
  std::string family;  // "DejaVu Sans", "Noto Sans CJK JP", …
  std::string style;   // "Book", "Bold", "Regular", …
  std::filesystem::path file;
  int faceIndex = 0;            // in the file (a collection holds several)
  bool syntheticBold = false;   // a regular face thickened because no bold file was found
  unsigned glyphId = 0;
  int pixelSize = 0;
};

// The text engine on real fonts.
//
// The fallback chain is the Latin and Cyrillic face, then the Chinese, Japanese or Korean face of
// the CJK collection for the current language (zh: Simplified Chinese, ja: Japanese, ko: Korean,
// zh-Hant/zh-TW: Traditional, zh-HK: Hong Kong). Every other language takes the Simplified Chinese
// face: the rival names every player sees are mostly Chinese, and that face covers kana and
// Hangul too. Bold text takes the bold files, or the regular face thickened where none is found.
//
// Text is split into runs of one face (the first in the chain that has the character; marks,
// spaces and digits stay with the run they are in when its face has them) and one script, each
// run shaped on its own in font units, so a layout scales to any size without shaping again:
// best fit tries sizes from the largest down on the same shapes. Lines break where the Unicode
// line breaking rules allow (at spaces in alphabetic text, between CJK characters) and always at
// line feeds; a word longer than the line is cut between characters. Lines are measured with the
// first face's line height. Glyphs are rasterised at fontSize × pixelScale pixels into Alpha8
// atlas pages built as they are needed and kept for the engine's life.
//
// TextLayout.preferredSize is the width of the longest line without wrapping and the height of
// every line as wrapped to the rectangle, before truncation.
//
// Without any font file it logs an error once and lays out no glyph; missingGlyphs then counts
// every visible character. One thread only.
class FontTextEngine : public TextEngine {
 public:
  explicit FontTextEngine(FontTextOptions options = {});
  ~FontTextEngine() override;
  FontTextEngine(const FontTextEngine&) = delete;
  FontTextEngine& operator=(const FontTextEngine&) = delete;

  TextLayout Layout(const TextSettings& settings) override;
  const std::string& language() const;

  // Which face and glyph a quad of this engine's layouts shows; nothing for any other quad.
  std::optional<GlyphOrigin> OriginOf(const GlyphQuad& quad) const;
  // The atlas pages made so far.
  std::vector<const Texture2D*> atlasPages() const;
  // How many glyphs (of a face at a pixel size) the atlas holds.
  std::size_t atlasGlyphCount() const;

 protected:
  void ApplyLanguage(std::string_view code) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<TextEngine> CreateFontTextEngine(FontTextOptions options = {});

}  // namespace engine::text

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Screen.h"

namespace engine {

class Texture2D;

// Where a block of text sits in its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

enum class FontStyle { Normal, Bold };

// What happens to text that does not fit.
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// One request to lay out a text inside a rectangle.
struct TextSettings {
  std::string text;  // UTF-8
  float fontSize = 40;  // in the element's own units
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;  // multiple of the font's line height
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool richText = true;  // <color=#RRGGBB[AA]>…</color>, <color=name>, <b>…</b>
  // The largest font size that fits takes the place of `fontSize` (between the two bounds).
  bool bestFit = false;
  float minSize = 10, maxSize = 40;
  Color color = Color::white();
  Vector2 extents{100, 100};  // the rectangle's width and height, element units
  // Screen pixels per element unit: glyphs are rasterised at fontSize × pixelScale so that
  // they stay sharp whatever the canvas scale.
  float pixelScale = 1;
};

// One glyph, placed relative to the rectangle's lower-left corner, in element units (y up).
struct GlyphQuad {
  Rect position;
  Rect uv;  // in the atlas page, 0..1, v down from the page's top row
  const Texture2D* texture = nullptr;  // an Alpha8 page of the glyph atlas
  Color color;
  int sourceByte = 0;  // where the glyph's cluster starts in the markup-free text
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;
  std::string plainText;   // the text without its markup
  Vector2 preferredSize;   // width of the longest line and height of all lines, unwrapped width
  int lineCount = 0;
  float usedFontSize = 0;  // fontSize, or what best fit chose
  bool truncated = false;  // lines fell below the rectangle and were left out
  int missingGlyphs = 0;   // characters no face of the fallback chain covers
};

// Shapes and lays out text. The game installs the real one (fonts, shaping, line breaking) at
// start-up, headless runs included; tests of the interface model may install a simple one.
class TextEngine {
 public:
  virtual ~TextEngine() = default;
  virtual TextLayout Layout(const TextSettings& settings) = 0;
  // The device or chosen language ("en", "zh", "ja", "ko", …): picks the regional shapes of
  // characters that the Chinese, Japanese and Korean faces share. A change of language makes
  // every earlier layout stale (see revision).
  void SetLanguage(std::string_view code);

  static TextEngine* current();
  static void Install(std::unique_ptr<TextEngine> engine);  // replaces the current one
  // Moves on whenever the same settings may lay out differently from before: an engine
  // installed, or the current engine's language changed. A text keeps its layout only while
  // this stays where it was when the layout was made.
  static std::uint64_t revision();
  // The player's text size: every font size a text asks for (and the largest size its best fit
  // may take) is multiplied by it, so the whole interface reads larger at once. 1 unless set;
  // a change makes every earlier layout stale.
  static float sizeScale();
  static void SetSizeScale(float scale);

 protected:
  virtual void ApplyLanguage(std::string_view code) = 0;

 private:
  std::string language_;
};

}  // namespace engine

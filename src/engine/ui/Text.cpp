#include "engine/ui/Text.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Compares the fields with what was laid out without building a settings copy: this runs for
// every label every frame.
bool Text::LaidOutAs(Vector2 extents, float scale) const {
  const TextSettings& s = laidOut_;
  const float sized = TextEngine::sizeScale();
  return hasLayout_ && engine_ == TextEngine::current() && revision_ == TextEngine::revision() &&
         s.extents == extents && s.pixelScale == scale &&
         s.fontSize == fontSize * sized && s.fontStyle == fontStyle && s.lineSpacing == lineSpacing &&
         s.alignment == alignment && s.horizontalOverflow == horizontalOverflow &&
         s.verticalOverflow == verticalOverflow && s.richText == richText && s.bestFit == resizeTextForBestFit &&
         s.minSize == resizeTextMinSize && s.maxSize == resizeTextMaxSize * sized && s.color == color && s.text == text;
}

TextSettings Text::Settings(Vector2 extents, float scale) const {
  // The player's text size scales what the text asks for; a best fit may still shrink it to
  // its least size where the box has no room for more.
  const float sized = TextEngine::sizeScale();
  TextSettings s;
  s.text = text;
  s.fontSize = fontSize * sized;
  s.fontStyle = fontStyle;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.richText = richText;
  s.bestFit = resizeTextForBestFit;
  s.minSize = resizeTextMinSize;
  s.maxSize = resizeTextMaxSize * sized;
  s.color = color;
  s.extents = extents;
  s.pixelScale = scale;
  return s;
}

bool Text::Relayout(Vector2 extents, float scale) {
  if (LaidOutAs(extents, scale)) return false;
  TextEngine* engine = TextEngine::current();
  engine_ = engine;
  revision_ = TextEngine::revision();
  laidOut_ = Settings(extents, scale);
  hasLayout_ = true;
  ++layoutSerial_;
  if (!engine) {
    static bool told = false;
    if (!told) Log::Warning("no text engine is installed; texts draw nothing");
    told = true;
    layout_ = TextLayout{};
    return true;
  }
  layout_ = engine->Layout(laidOut_);
  ++layoutCount_;
  return true;
}

const TextLayout& Text::layout() {
  RectTransform* rt = rectTransform();
  Canvas* c = canvas();
  Relayout(rt ? rt->size() : Vector2{}, c ? c->scaleFactor() : 1.0f);
  return layout_;
}

TextSettings Text::SettingsFor(std::string shown) {
  RectTransform* rt = rectTransform();
  Canvas* c = canvas();
  TextSettings s = Settings(rt ? rt->size() : Vector2{}, c ? c->scaleFactor() : 1.0f);
  s.text = std::move(shown);
  return s;
}

Vector2 Text::preferredSize() { return layout().preferredSize; }

const Texture2D* Text::mainTexture() const {
  return layout_.glyphs.empty() ? nullptr : layout_.glyphs.front().texture;
}

bool Text::ContentChanged() {
  const Rect r = drawRect();
  Relayout({r.width, r.height}, pixelScale());
  // Whether the layout changed since the geometry was last made, not only just now: whoever
  // read layout() in between (an input field placing its caret) has already relaid it.
  const bool relaid = layoutSerial_ != drawnSerial_;
  drawnSerial_ = layoutSerial_;
  return Graphic::ContentChanged() || relaid;
}

void Text::OnPopulateMesh(UiVertexHelper& vh) {
  const Rect r = drawRect();
  const Color tint = crossFadeColor();
  for (const GlyphQuad& g : layout_.glyphs) {
    vh.SetTexture(g.texture);
    const Color c{g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * tint.a};
    vh.AddQuad({r.x + g.position.x, r.y + g.position.y, g.position.width, g.position.height}, g.uv, c);
  }
}

}  // namespace engine

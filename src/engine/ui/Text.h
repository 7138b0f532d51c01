#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextEngine.h"

namespace engine {

// A line or block of text drawn in its object's rectangle, laid out by TextEngine::current().
// The layout is kept until something it depends on changes (the text, a setting, the
// rectangle's size, the canvas scale, the text engine or its language), so a label that stays
// the same costs nothing per frame. With `richText`, `<color=#RRGGBBAA>…</color>` and `<b>…</b>`
// colour and embolden parts.
class Text : public Graphic {
 public:
  std::string text;  // UTF-8
  float fontSize = 40;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool richText = true;
  bool resizeTextForBestFit = false;
  float resizeTextMinSize = 10, resizeTextMaxSize = 40;

  // The layout for the current fields and rectangle, made now if anything changed. Empty when
  // no text engine is installed.
  const TextLayout& layout();
  // The size the text takes unwrapped (element units).
  Vector2 preferredSize();
  // What this label would lay `shown` out with now, in place of its own text (its fields, its
  // rectangle, its canvas's scale): for laying out ahead of time what it will show. The label
  // itself is left as it is.
  TextSettings SettingsFor(std::string shown);
  // How many times the text was laid out: the layout is redone only when its inputs change.
  int layoutCount() const { return layoutCount_; }

  const Texture2D* mainTexture() const override;

 protected:
  void OnPopulateMesh(UiVertexHelper& vh) override;
  bool ContentChanged() override;

 private:
  TextSettings Settings(Vector2 extents, float scale) const;
  bool LaidOutAs(Vector2 extents, float scale) const;
  bool Relayout(Vector2 extents, float scale);

  TextSettings laidOut_;
  TextEngine* engine_ = nullptr;
  std::uint64_t revision_ = 0;  // TextEngine::revision() when laid out
  TextLayout layout_;
  bool hasLayout_ = false;
  int layoutCount_ = 0;
  // Counts every new layout, and the one the canvas last built geometry from: a layout made
  // early (a caret placed, a label measured) must still reach the drawn geometry.
  std::uint64_t layoutSerial_ = 0, drawnSerial_ = 0;
};

}  // namespace engine

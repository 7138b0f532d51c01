#pragma once

// A text engine for interface tests and benchmarks: every character is a cell half as wide as
// the font size on one shared glyph page, lines wrap at the rectangle's width, and colour
// markup is honoured. It counts its layouts.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/TextEngine.h"
#include "engine/ui/Texture.h"

namespace ui_test {

class FakeTextEngine : public engine::TextEngine {
 public:
  FakeTextEngine() : page_(std::make_shared<engine::Texture2D>("glyphs", 256, 256, engine::Texture2D::Format::Alpha8)) {}

  engine::TextLayout Layout(const engine::TextSettings& s) override {
    ++layouts;
    engine::TextLayout out;
    out.usedFontSize = s.fontSize;
    const float advance = s.fontSize * 0.5f, lineHeight = s.fontSize * s.lineSpacing;
    struct Cell {
      engine::Color color;
      int byte;
    };
    std::vector<std::vector<Cell>> lines(1);
    std::vector<engine::Color> colours{s.color};
    std::string_view text = s.text;
    for (std::size_t i = 0; i < text.size();) {
      if (s.richText && text[i] == '<') {
        std::size_t close = text.find('>', i);
        if (close != std::string_view::npos) {
          std::string_view tag = text.substr(i + 1, close - i - 1);
          if (tag.starts_with("color=#") && (tag.size() == 13 || tag.size() == 15)) {
            auto byte = [&](std::size_t at) { return std::stoi(std::string(tag.substr(at, 2)), nullptr, 16); };
            colours.push_back(engine::Color::FromBytes(byte(7), byte(9), byte(11), tag.size() == 15 ? byte(13) : 255));
            i = close + 1;
            continue;
          }
          if (tag == "/color") {
            if (colours.size() > 1) colours.pop_back();
            i = close + 1;
            continue;
          }
          if (tag == "b" || tag == "/b") {
            i = close + 1;
            continue;
          }
        }
      }
      // One glyph per UTF-8 sequence.
      const unsigned char lead = static_cast<unsigned char>(text[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const int byte = static_cast<int>(out.plainText.size());
      out.plainText.append(text.substr(i, length));
      i += length;
      if (lead == '\n') {
        lines.emplace_back();
        continue;
      }
      if (s.horizontalOverflow == engine::HorizontalWrapMode::Wrap && !lines.back().empty() &&
          static_cast<float>(lines.back().size() + 1) * advance > s.extents.x + 1e-3f) {
        lines.emplace_back();
      }
      lines.back().push_back({colours.back(), byte});
    }
    float widest = 0;
    for (const auto& line : lines) widest = std::max(widest, static_cast<float>(line.size()) * advance);
    out.lineCount = static_cast<int>(lines.size());
    out.preferredSize = {widest, static_cast<float>(lines.size()) * lineHeight};
    const int anchor = static_cast<int>(s.alignment);
    const float column = static_cast<float>(anchor % 3) * 0.5f, row = static_cast<float>(anchor / 3) * 0.5f;
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    const float top = s.extents.y - (s.extents.y - blockHeight) * row;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const float y = top - static_cast<float>(l + 1) * lineHeight;
      if (s.verticalOverflow == engine::VerticalWrapMode::Truncate && y < -1e-3f) {
        out.truncated = true;
        break;
      }
      const float width = static_cast<float>(lines[l].size()) * advance;
      const float x0 = (s.extents.x - width) * column;
      for (std::size_t k = 0; k < lines[l].size(); ++k) {
        engine::GlyphQuad g;
        g.position = {x0 + static_cast<float>(k) * advance, y, advance, lineHeight};
        g.uv = {0, 0, 1.0f / 16, 1.0f / 16};
        g.texture = page_.get();
        g.color = lines[l][k].color;
        g.sourceByte = lines[l][k].byte;
        out.glyphs.push_back(g);
      }
    }
    return out;
  }
  void ApplyLanguage(std::string_view code) override { language = std::string(code); }

  const engine::Texture2D* page() const { return page_.get(); }

  int layouts = 0;
  std::string language;

 private:
  std::shared_ptr<engine::Texture2D> page_;
};

}  // namespace ui_test

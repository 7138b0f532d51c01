#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/FontTextEngine.h"
#include "engine/ui/Texture.h"

namespace text_test {

// One engine on the installed fonts for the whole program: opening the collections is the
// slow part, and every test sets the language it needs.
inline engine::text::FontTextEngine& Fonts() {
  static engine::text::FontTextEngine engine;
  return engine;
}

inline engine::TextSettings Settings(std::string text, float size = 20, engine::Vector2 extents = {1000, 1000}) {
  engine::TextSettings settings;
  settings.text = std::move(text);
  settings.fontSize = size;
  settings.extents = extents;
  return settings;
}

// The laid-out text line by line, rebuilt from the glyphs' clusters (one character each in the
// texts of these tests); a space between two glyphs of a line shows as one space. Lines are told
// apart by the glyphs' vertical centres; `lineHeight` 0 takes it from an untruncated layout.
inline std::vector<std::string> LineTexts(const engine::TextLayout& layout, float lineHeight = 0) {
  struct Row {
    std::string text;
    std::size_t end = 0;
  };
  std::map<int, Row, std::greater<>> rows;
  if (layout.lineCount == 0) return {};
  if (lineHeight == 0) lineHeight = layout.preferredSize.y / static_cast<float>(layout.lineCount);
  for (const engine::GlyphQuad& quad : layout.glyphs) {
    int index = static_cast<int>(std::floor((quad.position.y + quad.position.height / 2) / lineHeight));
    Row& row = rows[index];
    auto at = static_cast<std::size_t>(quad.sourceByte);
    if (!row.text.empty() && row.end < at && layout.plainText.substr(row.end, at - row.end).find(' ') != std::string::npos) {
      row.text += ' ';
    }
    std::size_t length = 1;
    while (at + length < layout.plainText.size() && (layout.plainText[at + length] & 0xC0) == 0x80) ++length;
    row.text += layout.plainText.substr(at, length);
    row.end = at + length;
  }
  std::vector<std::string> lines;
  for (auto& [index, row] : rows) lines.push_back(row.text);
  return lines;
}

// How many log lines hold `part`.
inline int LogLinesWith(const engine::LogCapture& log, const std::string& part) {
  return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                        [&](const engine::LogEntry& e) { return e.text.find(part) != std::string::npos; }));
}

// The coverage bytes a quad shows.
inline std::vector<std::uint8_t> Bitmap(const engine::GlyphQuad& quad) {
  const engine::Texture2D& page = *quad.texture;
  int x = static_cast<int>(std::lround(quad.uv.x * static_cast<float>(page.width())));
  int y = static_cast<int>(std::lround(quad.uv.y * static_cast<float>(page.height())));
  int w = static_cast<int>(std::lround(quad.uv.width * static_cast<float>(page.width())));
  int h = static_cast<int>(std::lround(quad.uv.height * static_cast<float>(page.height())));
  std::vector<std::uint8_t> bytes;
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) bytes.push_back(page.pixels()[static_cast<std::size_t>(row * page.width() + col)]);
  }
  return bytes;
}

}  // namespace text_test

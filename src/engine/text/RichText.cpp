#include "engine/text/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace engine::text {
namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

// The names a translator is likely to write; anything else is written as #RRGGBB.
constexpr std::array<NamedColor, 14> kNamedColors = {{
    {"black", Color::FromBytes(0, 0, 0)},
    {"blue", Color::FromBytes(0, 0, 255)},
    {"brown", Color::FromBytes(165, 42, 42)},
    {"cyan", Color::FromBytes(0, 255, 255)},
    {"gray", Color::FromBytes(128, 128, 128)},
    {"green", Color::FromBytes(0, 128, 0)},
    {"grey", Color::FromBytes(128, 128, 128)},
    {"lime", Color::FromBytes(0, 255, 0)},
    {"magenta", Color::FromBytes(255, 0, 255)},
    {"orange", Color::FromBytes(255, 165, 0)},
    {"purple", Color::FromBytes(128, 0, 128)},
    {"red", Color::FromBytes(255, 0, 0)},
    {"white", Color::FromBytes(255, 255, 255)},
    {"yellow", Color::FromBytes(255, 255, 0)},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> ParseColorValue(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes[i / 2] = hi * 16 + lo;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  std::string lower(value);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedColor& named : kNamedColors) {
    if (named.name == lower) return named.color;
  }
  return std::nullopt;
}

// Bytes a UTF-8 lead byte announces, or 0 for a byte that cannot start a sequence.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool WellFormedAt(std::string_view text, std::size_t at, int length) {
  if (at + static_cast<std::size_t>(length) > text.size()) return false;
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  for (int i = 1; i < length; ++i) {
    if ((byte(static_cast<std::size_t>(i)) & 0xC0) != 0x80) return false;
  }
  // Overlong forms, surrogates and code points past U+10FFFF.
  if (length == 3 && byte(0) == 0xE0 && byte(1) < 0xA0) return false;
  if (length == 3 && byte(0) == 0xED && byte(1) >= 0xA0) return false;
  if (length == 4 && byte(0) == 0xF0 && byte(1) < 0x90) return false;
  if (length == 4 && byte(0) == 0xF4 && byte(1) >= 0x90) return false;
  return true;
}

}  // namespace

std::string SanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    int length = SequenceLength(static_cast<unsigned char>(text[at]));
    if (length > 0 && WellFormedAt(text, at, length)) {
      out.append(text.substr(at, static_cast<std::size_t>(length)));
      at += static_cast<std::size_t>(length);
    } else {
      out += "\xEF\xBF\xBD";
      ++at;
    }
  }
  return out;
}

char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i])); };
  char32_t lead = byte(0);
  char32_t cp;
  std::size_t length;
  if (lead < 0x80) {
    cp = lead, length = 1;
  } else if (lead < 0xE0) {
    cp = ((lead & 0x1F) << 6) | (byte(1) & 0x3F), length = 2;
  } else if (lead < 0xF0) {
    cp = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F), length = 3;
  } else {
    cp = ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F), length = 4;
  }
  at += length;
  return cp;
}

StyledText Unstyled(std::string_view text, Color base) {
  StyledText styled;
  styled.text.assign(text);
  styled.colors.assign(text.size(), base);
  styled.bold.assign(text.size(), false);
  return styled;
}

StyledText ParseMarkup(std::string_view text, Color base) {
  StyledText styled;
  std::vector<Color> colorStack;
  int boldDepth = 0;
  auto append = [&](std::string_view piece) {
    styled.text.append(piece);
    Color color = colorStack.empty() ? base : colorStack.back();
    styled.colors.insert(styled.colors.end(), piece.size(), color);
    styled.bold.insert(styled.bold.end(), piece.size(), boldDepth > 0);
  };

  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t open = text.find('<', at);
    if (open == std::string_view::npos) {
      append(text.substr(at));
      break;
    }
    append(text.substr(at, open - at));
    std::size_t close = text.find('>', open + 1);
    // A second '<' before the '>' means this one opens no tag ("a << b", "<<b>").
    std::size_t nextOpen = text.find('<', open + 1);
    bool taken = false;
    if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
      std::string_view tag = text.substr(open + 1, close - open - 1);
      if (tag == "b") {
        ++boldDepth;
        taken = true;
      } else if (tag == "/b" && boldDepth > 0) {
        --boldDepth;
        taken = true;
      } else if (tag == "/color" && !colorStack.empty()) {
        colorStack.pop_back();
        taken = true;
      } else if (tag.substr(0, 6) == "color=") {
        if (std::optional<Color> color = ParseColorValue(tag.substr(6))) {
          colorStack.push_back({color->r, color->g, color->b, color->a * base.a});
          taken = true;
        }
      }
    }
    if (taken) {
      at = close + 1;
    } else {
      append("<");
      at = open + 1;
    }
  }
  return styled;
}

}  // namespace engine::text

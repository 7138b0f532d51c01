#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::text {

// A text with its markup taken out: the characters to lay out and, for every byte of them, the
// colour and weight the markup gave.
struct StyledText {
  std::string text;
  std::vector<Color> colors;  // one per byte of `text`
  std::vector<bool> bold;     // one per byte of `text`
};

// Reads <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (or the name in quotes), </color>,
// <b> and </b>; tags nest, colour and weight each on their own stack. A markup colour takes the
// place of `base`, its alpha multiplied by the base alpha so that a fading label fades its
// coloured words too. Anything else in angle brackets (an unknown or broken tag, a closing tag
// with nothing open) stays in the text as written; a tag left open runs to the end.
StyledText ParseMarkup(std::string_view text, Color base);

// The text unchanged, in `base` throughout.
StyledText Unstyled(std::string_view text, Color base);

// `text` with every byte that does not start or continue a well-formed UTF-8 sequence replaced
// by U+FFFD, so that shaping, line breaking and the quads' byte offsets all see the same text.
std::string SanitizeUtf8(std::string_view text);

// Decodes the code point starting at `at` of well-formed UTF-8 and moves `at` past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& at);

}  // namespace engine::text

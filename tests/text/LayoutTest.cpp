#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "text/TextTestSupport.h"

namespace {

using engine::GlyphQuad;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextSettings;
using text_test::Fonts;
using text_test::LineTexts;
using text_test::Settings;

float Width(const std::string& text, float size = 20) { return Fonts().Layout(Settings(text, size)).preferredSize.x; }

struct BreakCase {
  const char* name;
  std::string text;
  float widthEm;  // the rectangle's width in ems of the 20-unit font
  std::vector<std::string> lines;
};

TEST(TextLineBreaking, BreaksWhereTheUnicodeRulesAllow) {
  Fonts().SetLanguage("zh");
  const float alphaBeta = Width("alpha beta") / 20;
  const BreakCase cases[] = {
      // CJK ideographs are one em wide and may break between any two of them.
      {"cjk between characters", "一二三四五六七八九十", 5.2f, {"一二三四五", "六七八九十"}},
      // No line starts with a closing punctuation mark: it goes down with the character before.
      {"cjk punctuation stays with its character", "你好，世界。", 2.5f, {"你", "好，", "世", "界。"}},
      {"latin at spaces", "alpha beta gamma", alphaBeta + 0.1f, {"alpha beta", "gamma"}},
      {"latin words stay whole", "alpha beta gamma", alphaBeta - 0.1f, {"alpha", "beta", "gamma"}},
      {"latin word inside cjk stays whole", "中文English中文", 4.5f, {"中文", "English", "中文"}},
      {"a word longer than the line is cut", "abcdefghij", Width("abcde") / 20 + 0.05f, {"abcde", "fghij"}},
      {"line feeds always break", "ab\ncd", 100, {"ab", "cd"}},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextSettings settings = Settings(c.text, 20, {c.widthEm * 20, 1000});
    TextLayout layout = Fonts().Layout(settings);
    EXPECT_EQ(LineTexts(layout), c.lines);
    EXPECT_EQ(layout.lineCount, static_cast<int>(c.lines.size()));
    for (const GlyphQuad& quad : layout.glyphs) {
      EXPECT_LE(quad.position.x + quad.position.width, settings.extents.x + 2) << "glyph at byte " << quad.sourceByte;
    }
  }
}

TEST(TextLineBreaking, EmptyLinesCountAndOverflowDoesNotWrap) {
  TextLayout blank = Fonts().Layout(Settings("a\n\nb"));
  EXPECT_EQ(blank.lineCount, 3);
  EXPECT_EQ(LineTexts(blank), (std::vector<std::string>{"a", "b"}));

  TextSettings settings = Settings("alpha alpha alpha", 20, {Width("alpha") + 1, 1000});
  settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  TextLayout layout = Fonts().Layout(settings);
  EXPECT_EQ(layout.lineCount, 1);
  EXPECT_FLOAT_EQ(layout.preferredSize.x, Width("alpha alpha alpha"));

  // Wrapped, the preferred width is still the unwrapped one and the height is the wrapped one.
  settings.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  TextLayout wrapped = Fonts().Layout(settings);
  EXPECT_EQ(wrapped.lineCount, 3);
  EXPECT_FLOAT_EQ(wrapped.preferredSize.x, layout.preferredSize.x);
  EXPECT_NEAR(wrapped.preferredSize.y, 3 * layout.preferredSize.y, 0.01f);
}

struct ColorCase {
  std::string text;
  std::string plain;
  // The colour of the glyph that starts at each byte listed.
  std::vector<std::pair<int, engine::Color>> colors;
};

TEST(TextMarkup, ColoursExactlyTheMarkedGlyphs) {
  const engine::Color base{1, 1, 1, 0.5f};
  const engine::Color red{1, 0, 0, 0.5f};
  const engine::Color blue{0, 0, 1, 0.5f};
  const ColorCase cases[] = {
      {"ab<color=#ff0000>cd</color>ef", "abcdef", {{1, base}, {2, red}, {3, red}, {4, base}}},
      {"<color=red>a<color=#0000FF>b</color>c</color>d", "abcd", {{0, red}, {1, blue}, {2, red}, {3, base}}},
      // The markup's alpha is multiplied by the label's, so a fading label fades its coloured words.
      {"<color=#00ff0080>g</color>", "g", {{0, {0, 1, 0, 0.5f * 128 / 255.0f}}}},
      {"<color=\"blue\">x</color> 中<color=red>文</color>", "x 中文", {{0, blue}, {2, base}, {5, red}}},
  };
  Fonts().SetLanguage("zh");
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.text);
    TextSettings settings = Settings(c.text);
    settings.color = base;
    TextLayout layout = Fonts().Layout(settings);
    EXPECT_EQ(layout.plainText, c.plain);
    for (const auto& [byte, color] : c.colors) {
      auto it = std::find_if(layout.glyphs.begin(), layout.glyphs.end(),
                             [&, at = byte](const GlyphQuad& q) { return q.sourceByte == at; });
      ASSERT_NE(it, layout.glyphs.end()) << "no glyph at byte " << byte;
      EXPECT_NEAR(it->color.r, color.r, 1e-4f) << byte;
      EXPECT_NEAR(it->color.g, color.g, 1e-4f) << byte;
      EXPECT_NEAR(it->color.b, color.b, 1e-4f) << byte;
      EXPECT_NEAR(it->color.a, color.a, 1e-4f) << byte;
    }
  }
}

TEST(TextMarkup, UnknownOrBrokenTagsAreShownAsWritten) {
  const std::pair<std::string, std::string> cases[] = {
      {"<colour=red>x", "<colour=red>x"},
      {"<color=#12>x</color>", "<color=#12>x</color>"},  // so the closing tag has nothing open
      {"<color=nope>x", "<color=nope>x"},
      {"a < b > c", "a < b > c"},
      {"</b>x</color>", "</b>x</color>"},
      {"<<b>x</b>>", "<x>"},
      {"<b>left open", "left open"},
      {"<i>x</i>", "<i>x</i>"},
  };
  for (const auto& [text, plain] : cases) {
    SCOPED_TRACE(text);
    TextLayout layout = Fonts().Layout(Settings(text));
    EXPECT_EQ(layout.plainText, plain);
    EXPECT_EQ(layout.missingGlyphs, 0);
  }
  TextSettings raw = Settings("<b>x</b>");
  raw.richText = false;
  EXPECT_EQ(Fonts().Layout(raw).plainText, "<b>x</b>");
}

TEST(TextBold, BoldTextTakesTheBoldFaces) {
  Fonts().SetLanguage("zh");
  TextLayout layout = Fonts().Layout(Settings("a<b>b中</b>c文"));
  ASSERT_EQ(layout.glyphs.size(), 5u);
  const std::pair<int, std::string> expected[] = {
      {0, "DejaVuSans.ttf"}, {1, "DejaVuSans-Bold.ttf"}, {2, "NotoSansCJK-Bold.ttc"},
      {5, "DejaVuSans.ttf"}, {6, "NotoSansCJK-Regular.ttc"}};
  for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
    std::optional<engine::text::GlyphOrigin> origin = Fonts().OriginOf(layout.glyphs[i]);
    ASSERT_TRUE(origin);
    EXPECT_EQ(layout.glyphs[i].sourceByte, expected[i].first);
    EXPECT_EQ(origin->file.filename(), expected[i].second) << "glyph " << i;
    EXPECT_FALSE(origin->syntheticBold);
  }
  EXPECT_EQ(Fonts().OriginOf(layout.glyphs[2])->family, "Noto Sans CJK SC");

  TextSettings whole = Settings("a中");
  whole.fontStyle = engine::FontStyle::Bold;
  TextLayout bold = Fonts().Layout(whole);
  ASSERT_EQ(bold.glyphs.size(), 2u);
  EXPECT_EQ(Fonts().OriginOf(bold.glyphs[0])->style, "Bold");
  EXPECT_EQ(Fonts().OriginOf(bold.glyphs[1])->style, "Bold");
}

TEST(TextFit, TruncationDropsTheLinesBelowTheRectangle) {
  TextSettings settings = Settings("one\ntwo\nthree\nfour", 20, {200, 60});
  TextLayout all = Fonts().Layout([&] {
    TextSettings s = settings;
    s.verticalOverflow = engine::VerticalWrapMode::Overflow;
    return s;
  }());
  EXPECT_EQ(all.lineCount, 4);
  EXPECT_FALSE(all.truncated);

  float lineHeight = all.preferredSize.y / 4;
  settings.extents.y = 2.5f * lineHeight;
  TextLayout cut = Fonts().Layout(settings);
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.lineCount, 2);
  EXPECT_EQ(LineTexts(cut, lineHeight), (std::vector<std::string>{"one", "two"}));
  EXPECT_FLOAT_EQ(cut.preferredSize.y, all.preferredSize.y);  // before truncation
  for (const GlyphQuad& quad : cut.glyphs) EXPECT_GE(quad.position.y, 0) << quad.sourceByte;

  settings.extents.y = 0.5f * lineHeight;
  TextLayout none = Fonts().Layout(settings);
  EXPECT_TRUE(none.truncated);
  EXPECT_EQ(none.lineCount, 0);
  EXPECT_TRUE(none.glyphs.empty());
}

TEST(TextFit, BestFitTakesTheLargestSizeThatFits) {
  TextSettings settings = Settings("Gewinne fünfzig Matches hintereinander", 40, {300, 80});
  settings.bestFit = true;
  settings.minSize = 10;
  settings.maxSize = 60;
  TextLayout fit = Fonts().Layout(settings);
  ASSERT_GT(fit.usedFontSize, 10);
  ASSERT_LT(fit.usedFontSize, 60);
  EXPECT_FALSE(fit.truncated);
  EXPECT_LE(fit.preferredSize.y, 80);
  EXPECT_EQ(fit.usedFontSize, std::floor(fit.usedFontSize));

  // One size up no longer fits: more lines than the height holds, or a word cut in two.
  TextSettings larger = settings;
  larger.bestFit = false;
  larger.fontSize = fit.usedFontSize + 1;
  TextLayout over = Fonts().Layout(larger);
  std::vector<std::string> words = {"Gewinne", "fünfzig", "Matches", "hintereinander"};
  std::vector<std::string> lines = LineTexts(over);
  bool wordsWhole = true;
  for (const std::string& line : lines) {
    wordsWhole = wordsWhole && std::any_of(words.begin(), words.end(), [&](const std::string& w) {
                   return line.find(w) != std::string::npos;
                 });
  }
  EXPECT_TRUE(over.truncated || !wordsWhole) << over.lineCount << " lines at " << larger.fontSize;

  settings.text = "Hi";
  EXPECT_EQ(Fonts().Layout(settings).usedFontSize, 60);
  settings.text = std::string(400, 'W');
  TextLayout tooLong = Fonts().Layout(settings);
  EXPECT_EQ(tooLong.usedFontSize, 10);
  EXPECT_TRUE(tooLong.truncated);
}

// A counter or a caption in a box one line high keeps to one line, a little smaller, where the
// fit alone would break off its last word onto a second line; a sentence still wraps.
TEST(TextFit, AShortTextStaysOnOneLineWhenThatCostsLittleSize) {
  struct Case {
    const char* text;
    engine::Vector2 box;
    int lines;
  };
  for (const Case& c : {Case{"Éliminations : 0", {320, 94}, 1}, Case{"Ещё раз", {200, 120}, 1},
                        Case{"Gewinne fünfzig Matches hintereinander", {300, 80}, 2}}) {
    SCOPED_TRACE(c.text);
    TextSettings settings = Settings(c.text, 54, c.box);
    settings.bestFit = true;
    settings.minSize = 21;
    settings.maxSize = 54;
    const TextLayout fit = Fonts().Layout(settings);
    EXPECT_EQ(fit.lineCount, c.lines);
    if (c.lines == 1) {
      EXPECT_LE(fit.preferredSize.x, c.box.x + 0.5f);
    }
    EXPECT_FALSE(fit.truncated);
  }
}

TEST(TextAlignment, EachAnchorPlacesTheBlockInItsCorner) {
  struct Case {
    TextAnchor anchor;
    int column, row;  // 0, 1, 2: left/upper, centre/middle, right/lower
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0},   {TextAnchor::UpperRight, 2, 0},
      {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1},  {TextAnchor::MiddleRight, 2, 1},
      {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2},   {TextAnchor::LowerRight, 2, 2},
  };
  const engine::Vector2 extents{400, 300};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    TextSettings settings = Settings("HHHH", 20, extents);
    settings.alignment = c.anchor;
    TextLayout layout = Fonts().Layout(settings);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    float left = layout.glyphs.front().position.x;
    float right = layout.glyphs.back().position.x + layout.glyphs.back().position.width;
    float bottom = layout.glyphs.front().position.y;
    float top = bottom + layout.glyphs.front().position.height;
    float horizontal[] = {left, (left + right) / 2 - extents.x / 2, extents.x - right};
    EXPECT_NEAR(horizontal[c.column], 0, 4);
    // The capital's top is below the line's top by a little more than the ascender's overshoot.
    float lineHeight = layout.preferredSize.y;
    float lineTop[] = {extents.y, (extents.y + lineHeight) / 2, lineHeight};
    EXPECT_NEAR(lineTop[c.row] - top, 0.2f * lineHeight, 0.1f * lineHeight) << "bottom " << bottom;
  }

  TextSettings spaced = Settings("a\nb", 20, extents);
  TextLayout single = Fonts().Layout(spaced);
  spaced.lineSpacing = 2;
  TextLayout doubled = Fonts().Layout(spaced);
  float gap1 = single.glyphs[0].position.y - single.glyphs[1].position.y;
  float gap2 = doubled.glyphs[0].position.y - doubled.glyphs[1].position.y;
  EXPECT_NEAR(gap2, 2 * gap1, 1.01f);
}

}  // namespace

namespace {

TEST(TextInput, OddInputLaysOutWhatItCanAndNeverFails) {
  engine::LogCapture log;
  TextLayout empty = Fonts().Layout(Settings(""));
  EXPECT_TRUE(empty.glyphs.empty());
  EXPECT_EQ(empty.lineCount, 0);

  TextLayout sizeless = Fonts().Layout(Settings("abc", 0));
  EXPECT_TRUE(sizeless.glyphs.empty());

  // Malformed UTF-8 turns into replacement characters, one per bad byte, in the plain text too.
  TextLayout broken = Fonts().Layout(Settings("a\xFF\xC3"));
  EXPECT_EQ(broken.plainText, "a\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(broken.glyphs.size(), 3u);
  EXPECT_EQ(broken.missingGlyphs, 0);

  // Glyphs larger than an atlas page are left out, with one warning.
  engine::text::FontTextEngine fresh;
  TextLayout huge = fresh.Layout(Settings("W", 1500, {5000, 5000}));
  fresh.Layout(Settings("M", 1500, {5000, 5000}));
  EXPECT_TRUE(huge.glyphs.empty());
  EXPECT_EQ(huge.lineCount, 1);
  EXPECT_EQ(text_test::LogLinesWith(log, "does not fit an atlas page"), 1);
}

}  // namespace

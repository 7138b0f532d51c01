#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/RivalNames.h"
#include "content/TextContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "gui/LangManager.h"
#include "support/SceneFixture.h"
#include "text/TextTestSupport.h"

namespace {

using engine::GlyphQuad;
using engine::TextLayout;
using engine::text::FontTextEngine;
using engine::text::FontTextOptions;
using text_test::Bitmap;
using text_test::Fonts;
using text_test::Settings;

std::vector<std::vector<std::string>> LocalizationRows() {
  std::ifstream in(std::string(RIMEHOLT_SOURCE_DIR) + "/resources/Localization.csv", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::vector<std::string>> rows;
  for (const std::string& row : LangManager::SplitCsvRows(text.str())) {
    if (!row.empty()) rows.push_back(LangManager::SplitCsvLine(row));
  }
  return rows;
}

TEST(TextCoverage, EveryShippedTextRendersWithoutAMissingGlyph) {
  std::vector<std::vector<std::string>> rows = LocalizationRows();
  ASSERT_GT(rows.size(), 10u);
  std::vector<std::string> shared = content::RivalNames();
  shared.push_back("0123456789");
  for (int column = 0; column < LangManager::LanguageCount; ++column) {
    std::string code(LangManager::LanguageCode(column));
    SCOPED_TRACE(code);
    Fonts().SetLanguage(code);
    int cells = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {  // the first row names the columns
      const std::vector<std::string>& row = rows[r];
      if (row.size() <= static_cast<std::size_t>(column) + 1) continue;
      TextLayout layout = Fonts().Layout(Settings(row[static_cast<std::size_t>(column) + 1], 20, {600, 2000}));
      EXPECT_EQ(layout.missingGlyphs, 0) << row[0] << ": " << layout.plainText;
      ++cells;
    }
    EXPECT_GT(cells, 10);
    for (const std::string& text : shared) {
      TextLayout layout = Fonts().Layout(Settings(text));
      EXPECT_EQ(layout.missingGlyphs, 0) << text;
      EXPECT_FALSE(layout.glyphs.empty()) << text;
    }
  }
  // The count is not blind: a character no face has is counted each time it appears.
  EXPECT_EQ(Fonts().Layout(Settings("\U0001F9CCa\U0001F9CC")).missingGlyphs, 2);
}

TEST(TextCoverage, SharedCharactersTakeTheRegionalShapeOfTheLanguage) {
  struct Region {
    const char* language;
    const char* family;
  };
  const Region regions[] = {{"ja", "Noto Sans CJK JP"}, {"zh", "Noto Sans CJK SC"}, {"ko", "Noto Sans CJK KR"},
                            {"de", "Noto Sans CJK SC"}, {"zh-Hant", "Noto Sans CJK TC"},
                            {"zh-HK", "Noto Sans CJK HK"}};
  std::map<std::string, std::vector<std::uint8_t>> shapes;
  for (const Region& region : regions) {
    SCOPED_TRACE(region.language);
    Fonts().SetLanguage(region.language);
    TextLayout layout = Fonts().Layout(Settings("直骨", 32));
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_EQ(Fonts().OriginOf(layout.glyphs[0])->family, region.family);
    shapes[region.language] = Bitmap(layout.glyphs[0]);
  }
  EXPECT_NE(shapes["ja"], shapes["zh"]);
  EXPECT_EQ(shapes["de"], shapes["zh"]);
}

TEST(TextAtlas, GlyphsAreRasterisedOnceAndPagesFillInTurn) {
  FontTextEngine engine(FontTextOptions{{}, 128});
  engine.SetLanguage("zh");
  std::string many;
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 120; ++cp) {
    many += static_cast<char>(0xE0 | (cp >> 12));
    many += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    many += static_cast<char>(0x80 | (cp & 0x3F));
  }
  TextLayout layout = engine.Layout(Settings(many, 24, {10000, 10000}));
  ASSERT_EQ(layout.glyphs.size(), 120u);
  std::vector<const engine::Texture2D*> pages = engine.atlasPages();
  ASSERT_GT(pages.size(), 1u);
  for (const engine::Texture2D* page : pages) {
    EXPECT_EQ(page->format(), engine::Texture2D::Format::Alpha8);
    EXPECT_EQ(page->width(), 128);
    EXPECT_GT(page->version(), 1u) << "written but not marked changed";
  }
  // No two glyphs share pixels, and each shows something.
  for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
    const GlyphQuad& a = layout.glyphs[i];
    EXPECT_GE(a.uv.x, 0);
    EXPECT_LE(a.uv.x + a.uv.width, 1);
    EXPECT_LE(a.uv.y + a.uv.height, 1);
    std::vector<std::uint8_t> bitmap = Bitmap(a);
    EXPECT_TRUE(std::any_of(bitmap.begin(), bitmap.end(), [](std::uint8_t v) { return v > 0; })) << i;
    for (std::size_t j = i + 1; j < layout.glyphs.size(); ++j) {
      const GlyphQuad& b = layout.glyphs[j];
      bool overlap = a.texture == b.texture && a.uv.x < b.uv.x + b.uv.width && b.uv.x < a.uv.x + a.uv.width &&
                     a.uv.y < b.uv.y + b.uv.height && b.uv.y < a.uv.y + a.uv.height;
      EXPECT_FALSE(overlap) << i << " and " << j;
    }
  }
  // The same text again rasterises nothing: same places, no page changed.
  std::vector<std::uint64_t> versions;
  for (const engine::Texture2D* page : pages) versions.push_back(page->version());
  TextLayout again = engine.Layout(Settings(many, 24, {10000, 10000}));
  ASSERT_EQ(again.glyphs.size(), layout.glyphs.size());
  for (std::size_t i = 0; i < again.glyphs.size(); ++i) EXPECT_EQ(again.glyphs[i].uv, layout.glyphs[i].uv);
  for (std::size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(pages[p]->version(), versions[p]);
  EXPECT_EQ(engine.atlasPages().size(), pages.size());
}

TEST(TextAtlas, GlyphsAreRasterisedForTheScreenPixels) {
  Fonts().SetLanguage("en");
  TextLayout one = Fonts().Layout(Settings("H", 20));
  engine::TextSettings sharp = Settings("H", 20);
  sharp.pixelScale = 2.5f;
  TextLayout two = Fonts().Layout(sharp);
  ASSERT_EQ(one.glyphs.size(), 1u);
  ASSERT_EQ(two.glyphs.size(), 1u);
  EXPECT_EQ(Fonts().OriginOf(one.glyphs[0])->pixelSize, 20);
  EXPECT_EQ(Fonts().OriginOf(two.glyphs[0])->pixelSize, 50);
  // The quad keeps its size in element units.
  EXPECT_NEAR(two.glyphs[0].position.height, one.glyphs[0].position.height, 2);
  EXPECT_NEAR(two.glyphs[0].position.width, one.glyphs[0].position.width, 2);
}

// A font folder of the test's own.
class FontFolder : public ::testing::Test {
 protected:
  FontFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rimeholt-fonts-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  ~FontFolder() override {
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }
  void Link(const std::filesystem::path& font) { std::filesystem::create_symlink(font, dir_ / font.filename()); }
  std::filesystem::path dir_;
};

TEST_F(FontFolder, WithoutBoldFilesTheRegularFacesAreThickened) {
  Link("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  Link("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
  FontTextEngine engine(FontTextOptions{{dir_}, 1024});
  engine.SetLanguage("ja");
  TextLayout regular = engine.Layout(Settings("l直", 30));
  TextLayout bold = engine.Layout(Settings("<b>l直</b>", 30));
  ASSERT_EQ(regular.glyphs.size(), 2u);
  ASSERT_EQ(bold.glyphs.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    std::optional<engine::text::GlyphOrigin> origin = engine.OriginOf(bold.glyphs[i]);
    ASSERT_TRUE(origin);
    EXPECT_TRUE(origin->syntheticBold) << i;
    EXPECT_FALSE(engine.OriginOf(regular.glyphs[i])->syntheticBold) << i;
    auto ink = [](const std::vector<std::uint8_t>& bitmap) {
      long sum = 0;
      for (std::uint8_t v : bitmap) sum += v;
      return sum;
    };
    EXPECT_GT(ink(Bitmap(bold.glyphs[i])), ink(Bitmap(regular.glyphs[i])) * 5 / 4) << i;
  }
  EXPECT_EQ(engine.OriginOf(bold.glyphs[1])->family, "Noto Sans CJK JP");
  EXPECT_GT(bold.preferredSize.x, regular.preferredSize.x);
}

TEST_F(FontFolder, WithoutAnyFontNothingIsLaidOutAndOneErrorSaysWhy) {
  engine::LogCapture log;
  FontTextEngine engine(FontTextOptions{{dir_}, 1024});
  TextLayout first = engine.Layout(Settings("Hi 你好"));
  TextLayout second = engine.Layout(Settings("<b>again</b>"));
  EXPECT_TRUE(first.glyphs.empty());
  EXPECT_EQ(first.lineCount, 0);
  EXPECT_EQ(first.plainText, "Hi 你好");
  EXPECT_EQ(first.missingGlyphs, 4);  // reported, not passed off as a text that drew
  EXPECT_EQ(second.missingGlyphs, 5);
  EXPECT_EQ(text_test::LogLinesWith(log, "no font file found in " + dir_.string()), 1);
}

TEST_F(FontFolder, WithoutTheCjkCollectionOnlyThoseCharactersAreMissing) {
  Link("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  engine::LogCapture log;
  FontTextEngine engine(FontTextOptions{{dir_}, 1024});
  TextLayout layout = engine.Layout(Settings("Hi 你好"));
  EXPECT_EQ(layout.missingGlyphs, 2);
  EXPECT_EQ(layout.glyphs.size(), 4u);  // the two boxes drawn
  engine.Layout(Settings("再见"));
  EXPECT_EQ(text_test::LogLinesWith(log, "Chinese, Japanese and Korean characters show as missing glyphs"), 1);
}

class TextStartUp : public testing_support::SceneFixture {
 protected:
  ~TextStartUp() override {
    LangManager::LanguageChosen = nullptr;
    engine::TextEngine::Install(nullptr);
  }
};

TEST_F(TextStartUp, TheEngineFollowsTheLanguageOfTheTexts) {
  engine::TextEngine::Install(nullptr);
  engine::DeviceLanguage::Set("ja_JP.UTF-8");
  content::InstallText();
  auto* installed = dynamic_cast<FontTextEngine*>(engine::TextEngine::current());
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(installed->language(), "ja");
  EXPECT_EQ(installed->Layout(Settings("直")).missingGlyphs, 0);

  // A second build keeps the engine (and its atlas); the table's choice is followed.
  content::InstallText();
  EXPECT_EQ(engine::TextEngine::current(), installed);
  engine::DeviceLanguage::Set("ko_KR");
  engine::GameObject::Create("Lang").AddComponent<LangManager>().LoadLocalization();
  EXPECT_EQ(installed->language(), "ko");
}

}  // namespace

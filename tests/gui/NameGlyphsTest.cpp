#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/text/FontTextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEngine.h"
#include "engine/ui/UiSystem.h"
#include "gui/NameGlyphs.h"
#include "support/SceneFixture.h"

namespace {

using gui::NameGlyphs;

// Long and short names in each script the rivals' list uses: best fit draws the long ones
// smaller, so each label needs them at sizes of their own.
const std::vector<std::string> kNames = {"Toffee", "Captain Chill", "Professor Snowflake", "云朵", "小笼包",
                                         "しろくま", "눈송이", "雪豹"};

std::string KnockedOut(const std::string& name) { return "Knocked out by " + name; }

// A canvas drawn at half the reference size (so glyphs are rasterised at half their font size)
// with two labels that show names as the game's do: a name over a fighter and a line of the
// result.
class NameGlyphsTest : public testing_support::SceneFixture {
 protected:
  NameGlyphsTest() {
    engine::Screen::SetSize(540, 960);
    auto fonts = std::make_unique<engine::text::FontTextEngine>();
    fonts_ = fonts.get();
    engine::TextEngine::Install(std::move(fonts));
    engine::GameObject& root = engine::GameObject::Create("Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::CanvasScaler>();
    canvas_ = &root.transform();
    name_ = &Label("Name", {240, 54}, 36);
    killer_ = &Label("Killer", {720, 46}, 34);
    NameGlyphs::Add("name", *name_);
    NameGlyphs::Add("killer", *killer_, KnockedOut);
    engine::UpdateUiLayout(scene());
  }
  ~NameGlyphsTest() override { engine::TextEngine::Install(nullptr); }

 public:
  engine::Text& Label(const std::string& name, engine::Vector2 size, float fontSize) {
    engine::GameObject& go = engine::GameObject::Create(name, canvas_);
    go.AddComponent<engine::RectTransform>().sizeDelta = size;
    auto& text = go.AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.fontStyle = engine::FontStyle::Bold;
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = fontSize * 0.4f;
    text.resizeTextMaxSize = fontSize;
    return text;
  }

  // Shows each name on both labels, as the game does, and draws them.
  void ShowAll() {
    for (const std::string& name : kNames) {
      name_->text = name;
      killer_->text = KnockedOut(name);
      engine::UpdateUiLayout(scene());
    }
  }

  void Frame() { Frames(1); }

  engine::text::FontTextEngine* fonts_ = nullptr;
  engine::Transform* canvas_ = nullptr;
  engine::Text* name_ = nullptr;
  engine::Text* killer_ = nullptr;
};

TEST_F(NameGlyphsTest, PreparedNamesDrawWithoutAddingAGlyph) {
  ASSERT_LT(name_->canvas()->scaleFactor(), 0.75f) << "the canvas should draw below its size";
  const std::size_t before = fonts_->atlasGlyphCount();
  NameGlyphs::Prepare(kNames);
  const std::size_t prepared = fonts_->atlasGlyphCount();
  EXPECT_GT(prepared, before);
  EXPECT_EQ(NameGlyphs::layoutCount(), 2 * static_cast<int>(kNames.size()));
  ShowAll();
  EXPECT_EQ(fonts_->atlasGlyphCount(), prepared) << "a label drew a glyph or a size that was not prepared";
}

TEST_F(NameGlyphsTest, LaysOutAgainOnlyWhatChanged) {
  const int all = 2 * static_cast<int>(kNames.size());
  // A few a frame: each call takes up where the last stopped.
  int calls = 1;
  while (!NameGlyphs::Prepare(kNames, 3)) ++calls;
  EXPECT_EQ(NameGlyphs::layoutCount(), all);
  EXPECT_EQ(calls, (all + 2) / 3);
  struct Case {
    const char* change;
    void (*apply)(NameGlyphsTest&, std::vector<std::string>& names);
    int layouts;  // made by the next Prepare
  };
  const Case cases[] = {
      {"nothing", [](NameGlyphsTest&, std::vector<std::string>&) {}, 0},
      {"a new name (the player's)", [](NameGlyphsTest&, std::vector<std::string>& names) { names.push_back("Player 520"); }, 2},
      {"the language", [](NameGlyphsTest&, std::vector<std::string>&) { engine::TextEngine::current()->SetLanguage("ja"); },
       all + 2},
      {"the text size", [](NameGlyphsTest&, std::vector<std::string>&) { engine::TextEngine::SetSizeScale(1.25f); }, all + 2},
      {"one label's rectangle",
       [](NameGlyphsTest& t, std::vector<std::string>&) { t.killer_->rectTransform()->sizeDelta = {600, 46}; },
       static_cast<int>(kNames.size()) + 1},
      {"the screen", [](NameGlyphsTest&, std::vector<std::string>&) { engine::Screen::SetSize(1080, 1920); }, all + 2},
      {"a label destroyed", [](NameGlyphsTest& t, std::vector<std::string>& names) {
         engine::Destroy(t.name_->gameObject());
         t.Frame();
         names.push_back("Glacier");
       }, 1},
  };
  std::vector<std::string> names = kNames;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply(*this, names);
    engine::UpdateUiLayout(scene());
    const int before = NameGlyphs::layoutCount();
    NameGlyphs::Prepare(names);
    EXPECT_EQ(NameGlyphs::layoutCount() - before, c.layouts);
  }
}

}  // namespace

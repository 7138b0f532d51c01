#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/UiPreviews.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"
#include "window/OffscreenScreen.h"

namespace {

constexpr int kWidth = testing_support::OffscreenScreen::kWidth;
constexpr int kHeight = testing_support::OffscreenScreen::kHeight;

// The preview sheets drawn as the window draws them (scene, then interface), off screen.
class UiPreviewTest : public testing_support::DrawnSceneTest<testing_support::SceneFixture> {
 protected:
  void SetUp() override {
    DrawnSceneTest::SetUp();
    engine::Screen::SetSize(kWidth, kHeight);
  }


  // The sample lines of the sheet: labels named "Sample …".
  std::vector<engine::Text*> Samples() {
    std::vector<engine::Text*> out;
    for (engine::Text* t : scene().FindObjectsOfType<engine::Text>())
      if (t->gameObject().name().rfind("Sample ", 0) == 0) out.push_back(t);
    return out;
  }

  // Pixels of the label's rectangle that differ between two pictures of the sheet.
  static int Changed(const engine::Text& label, const gfx::Image& a, const gfx::Image& b) {
    return testing_support::OffscreenScreen::ChangedPixels(label.gameObject(), a, b, 48);
  }

};

TEST_F(UiPreviewTest, EveryLanguagesSampleLineShowsTextWhereItsLabelIs) {
  struct Case {
    const char* sheet;
    const char* language;
    std::size_t samples;
  };
  // Each sheet in a Latin and a CJK device language, which picks the CJK face.
  const Case cases[] = {{"widgets", "en", 10}, {"widgets", "ja", 10}, {"languages", "ko", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sheet) + " in " + c.language);
    Restart();
    engine::DeviceLanguage::Set(c.language);
    engine::Screen::SetSize(kWidth, kHeight);
    ASSERT_TRUE(content::BuildUiPreview(scene(), c.sheet));
    std::vector<engine::Text*> samples = Samples();
    ASSERT_EQ(samples.size(), c.samples);
    gfx::Image shown = Render();
    for (engine::Text* t : samples) {
      ASSERT_FALSE(t->text.empty()) << t->gameObject().name();
      EXPECT_EQ(t->layout().missingGlyphs, 0) << t->gameObject().name() << ": " << t->text;
    }
    // The same sheet with the sample lines emptied: what changed inside each label is its text.
    std::vector<std::string> texts;
    for (engine::Text* t : samples) texts.push_back(std::exchange(t->text, std::string()));
    gfx::Image blank = Render();
    for (std::size_t i = 0; i < samples.size(); ++i)
      EXPECT_GE(Changed(*samples[i], shown, blank), 40) << samples[i]->gameObject().name() << ": " << texts[i];
  }
}

TEST_F(UiPreviewTest, AnUnknownSheetBuildsNothing) {
  EXPECT_FALSE(content::BuildUiPreview(scene(), "nope"));
  EXPECT_TRUE(scene().FindObjectsOfType<engine::Text>().empty());
}

}  // namespace

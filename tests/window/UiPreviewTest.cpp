#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/UiPreviews.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatcher.h"
#include "gfx/DrawList.h"
#include "gfx/OffscreenGl.h"
#include "gfx/Renderer.h"
#include "gfx/UiRenderer.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;  // the window's default size

// The preview sheets drawn as the window draws them (scene, then interface), off screen.
class UiPreviewTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing_support::OffscreenContext(why)) GTEST_SKIP() << why;
    target_ = std::make_unique<testing_support::OffscreenTarget>(kWidth, kHeight);
    ASSERT_TRUE(target_->complete());
    std::string error;
    ASSERT_TRUE(scene_.Init(error)) << error;
    ui_ = std::make_unique<gfx::UiRenderer>(scene_);
    ASSERT_TRUE(ui_->Init(error)) << error;
    engine::Screen::SetSize(kWidth, kHeight);
  }
  void TearDown() override {
    ui_.reset();
    target_.reset();
  }

  gfx::Image Render() {
    Frames(1);
    engine::CollectUi(scene(), mesh_);
    const gfx::Viewport vp{0, 0, kWidth, kHeight};
    scene_.Draw(gfx::Collect(scene(), kWidth, kHeight, 0), vp, kWidth, kHeight, 0);
    ui_->Draw(mesh_, vp);
    return scene_.ReadPixels(vp);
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
    engine::Vector3 corners[4];
    label.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    const int x0 = std::max(0, static_cast<int>(corners[0].x)), x1 = std::min(kWidth, static_cast<int>(corners[2].x));
    // Screen y grows upwards, image rows downwards.
    const int top = std::max(0, kHeight - static_cast<int>(corners[2].y));
    const int bottom = std::min(kHeight, kHeight - static_cast<int>(corners[0].y));
    int changed = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::size_t p = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        for (std::size_t c = 0; c < 3; ++c) {
          if (std::abs(a.rgba[p + c] - b.rgba[p + c]) > 48) {
            ++changed;
            break;
          }
        }
      }
    }
    return changed;
  }

  gfx::Renderer scene_;
  std::unique_ptr<gfx::UiRenderer> ui_;
  std::unique_ptr<testing_support::OffscreenTarget> target_;
  engine::UiMesh mesh_;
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

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/AdsSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatcher.h"
#include "gfx/DrawList.h"
#include "gfx/OffscreenGl.h"
#include "gfx/Png.h"
#include "gfx/Renderer.h"
#include "gfx/UiRenderer.h"
#include "gui/FlowClickFixture.h"
#include "gui/GUIRivalMatch.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;  // the window's default size

// The screens before a match drawn as the window draws them, off screen, in Latin and CJK
// languages: every label of the screen shows text where it stands and no character lacks a
// glyph. With RIMEHOLT_SCREENSHOTS=DIR the pictures are kept there to be looked at.
class ScreensWindowTest : public testing_support::FlowClickFixture {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing_support::OffscreenContext(why)) GTEST_SKIP() << why;
    target_ = std::make_unique<testing_support::OffscreenTarget>(kWidth, kHeight);
    ASSERT_TRUE(target_->complete());
    std::string error;
    ASSERT_TRUE(renderer_.Init(error)) << error;
    ui_ = std::make_unique<gfx::UiRenderer>(renderer_);
    ASSERT_TRUE(ui_->Init(error)) << error;
  }
  void TearDown() override {
    ui_.reset();
    target_.reset();
  }

  gfx::Image Render() {
    Frames(1);
    engine::CollectUi(scene(), mesh_);
    const gfx::Viewport vp{0, 0, kWidth, kHeight};
    renderer_.Draw(gfx::Collect(scene(), kWidth, kHeight, 0), vp, kWidth, kHeight, 0);
    ui_->Draw(mesh_, vp);
    return renderer_.ReadPixels(vp);
  }

  // The shown labels with text on the canvas of this name.
  std::vector<engine::Text*> Labels(const std::string& canvas) {
    std::vector<engine::Text*> out;
    engine::GameObject* root = engine::GameObject::Find(canvas);
    if (!root) return out;
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>())
      if (!t->text.empty() && t->gameObject().name() != "Shadow") out.push_back(t);
    return out;
  }

  static int Changed(const engine::Text& label, const gfx::Image& a, const gfx::Image& b) {
    engine::Vector3 corners[4];
    label.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    const int x0 = std::max(0, static_cast<int>(corners[0].x)), x1 = std::min(kWidth, static_cast<int>(corners[2].x));
    const int top = std::max(0, kHeight - static_cast<int>(corners[2].y));
    const int bottom = std::min(kHeight, kHeight - static_cast<int>(corners[0].y));
    int changed = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::size_t p = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        for (std::size_t c = 0; c < 3; ++c) {
          if (std::abs(a.rgba[p + c] - b.rgba[p + c]) > 40) {
            ++changed;
            break;
          }
        }
      }
    }
    return changed;
  }

  void CheckScreen(const std::string& canvas, const std::string& picture) {
    SCOPED_TRACE(picture);
    std::vector<engine::Text*> labels = Labels(canvas);
    ASSERT_FALSE(labels.empty());
    gfx::Image shown = Render();
    if (const char* dir = std::getenv("RIMEHOLT_SCREENSHOTS")) gfx::WritePng(std::string(dir) + "/" + picture + ".png", shown);
    for (engine::Text* t : labels) EXPECT_EQ(t->layout().missingGlyphs, 0) << t->gameObject().name() << ": " << t->text;
    std::vector<std::string> texts;
    for (engine::Text* t : labels) texts.push_back(std::exchange(t->text, std::string()));
    gfx::Image blank = Render();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_GE(Changed(*labels[i], shown, blank), 30) << labels[i]->gameObject().name() << ": " << texts[i];
      labels[i]->text = texts[i];
    }
  }

  gfx::Renderer renderer_;
  std::unique_ptr<gfx::UiRenderer> ui_;
  std::unique_ptr<testing_support::OffscreenTarget> target_;
  engine::UiMesh mesh_;
};

TEST_F(ScreensWindowTest, TitleSettingsMatchingAndCountdownShowTheirTextInEveryScript) {
  for (const char* language : {"en", "zh", "ja", "ko"}) {
    SCOPED_TRACE(language);
    Restart();
    engine::Screen::SetSize(kWidth, kHeight);
    StartGame(language);
    engine::Screen::SetSize(kWidth, kHeight);
    Seconds(1.5);  // the title's pedestal has grown
    CheckScreen("Title Canvas", std::string("title-") + language);
    Click("Settings Button");
    CheckScreen("Settings Canvas", std::string("settings-") + language);
    Click("Back Button");
    Click("Start Button");
    // All slots shown, the countdown not started yet.
    auto& matching = *scene().FindObjectOfType<GUIRivalMatch>();
    for (int i = 0; i < 800 && GSC::NowStateIs(GSC::Matching); ++i) {
      Frames(1);
      if (matching.matchingPlayerUIs.back()->gameObject().activeSelf()) break;
    }
    Seconds(0.4);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Matching));
    CheckScreen("Matching Canvas", std::string("matching-") + language);
    ASSERT_TRUE(RunUntil(GSC::CountDown, 5));
    Seconds(0.8);
    CheckScreen("CountDown Canvas", std::string("countdown-") + language);
  }
}

}  // namespace

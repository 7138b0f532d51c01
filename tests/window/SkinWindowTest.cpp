/*
 * Checks by comparing pixels that skin pictures reach the screen: a test draws the scene, hides
 * one element, draws again and counts what changed inside that element's rectangle. SetUp builds
 * the off-screen target, the two renderers and the picture painter in that order, then starts the
 * game; without an off-screen context the tests are skipped. Render runs one frame before drawing,
 * while Draw repeats the scene as it stands, so the second picture of a pair differs only by the
 * hidden element. Compare turns such a pair into a pixel count and a brightness, which the tests
 * hold against thresholds. One test reads the pixels of the skins' sprites directly instead.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/SkinPictures.h"
#include "debug/SkinChooserKey.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiMesh.h"
#include "gfx/DrawList.h"
#include "gfx/OffscreenGl.h"
#include "gfx/Renderer.h"
#include "gfx/UiRenderer.h"
#include "gui/FlowClickFixture.h"
#include "gui/GUISkin.h"
#include "gui/UIPopupAchieve.h"
#include "ucenter/GameAchieveMan.h"
#include "ucenter/SkinManager.h"
#include "ucenter/SkinModel.h"
#include "ucenter/SkinThumbnails.h"
#include "ucenter/SnowSkinChanger.h"
#include "window/OffscreenScreen.h"

namespace {

using QelBase::UCenter::SkinManager;
using QelBase::UCenter::SkinThumbnails;
constexpr int kWidth = testing_support::OffscreenScreen::kWidth;
constexpr int kHeight = testing_support::OffscreenScreen::kHeight;

// What a rectangle of a picture holds: how many pixels differ from another picture, and how
// bright those pixels are on average.
struct Difference {
  int pixels = 0;
  float brightness = 0;  // 0-255, mean of the channels of the changed pixels in the first picture
};

// Only the element's upright bounding rectangle is looked at, clipped to the picture so that an
// element partly off screen cannot index outside the pixels. Corner 0 is the bottom left and
// corner 2 the top right.
Difference Compare(const engine::GameObject& element, const gfx::Image& a, const gfx::Image& b) {
  engine::Vector3 corners[4];
  element.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
  const int x0 = std::max(0, static_cast<int>(corners[0].x)), x1 = std::min(kWidth, static_cast<int>(corners[2].x));
  // World y grows upwards and picture rows grow downwards, so the two ends swap. In a picture 1000
  // high, corners at y 200 and 300 give top 700 and bottom 800, that is rows 700 to 799.
  const int top = std::max(0, kHeight - static_cast<int>(corners[2].y));
  const int bottom = std::min(kHeight, kHeight - static_cast<int>(corners[0].y));
  Difference d;
  double sum = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::size_t p = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
      bool changed = false;
      // One colour channel differing by more than 24 is enough, so a difference of exactly 24
      // still counts as unchanged. Alpha is left out.
      for (std::size_t c = 0; c < 3; ++c) changed = changed || std::abs(a.rgba[p + c] - b.rgba[p + c]) > 24;
      if (!changed) continue;
      ++d.pixels;
      sum += (a.rgba[p] + a.rgba[p + 1] + a.rgba[p + 2]) / 3.0;
    }
  }
  // With no changed pixel the brightness stays 0 instead of dividing by zero.
  if (d.pixels > 0) d.brightness = static_cast<float>(sum / d.pixels);
  return d;
}

// Share of a picture's pixels that are not transparent.
float Coverage(const engine::Sprite& picture) {
  const auto& pixels = picture.texture->pixels();
  int solid = 0;
  // Starts at byte 3, the alpha of the first pixel, and steps over whole RGBA pixels. Alpha 128
  // still counts as transparent, 129 as solid.
  for (std::size_t p = 3; p < pixels.size(); p += 4) solid += pixels[p] > 128 ? 1 : 0;
  return static_cast<float>(solid) / static_cast<float>(pixels.size() / 4);
}

// The skin screen, the achievement popup and the skin chooser drawn as the window draws them,
// with the skins' pictures painted by the window's own painter. With RIMEHOLT_SCREENSHOTS=DIR
// the pictures are kept there to be looked at.
class SkinWindowTest : public testing_support::FlowClickFixture {
 protected:
  // The context must exist before anything that uses it. A skip or a failed assertion returns from
  // here early, and the test body then does not run.
  void SetUp() override {
    std::string why;
    if (!testing_support::OffscreenContext(why)) GTEST_SKIP() << why;
    target_ = std::make_unique<testing_support::OffscreenTarget>(kWidth, kHeight);
    ASSERT_TRUE(target_->complete());
    std::string error;
    ASSERT_TRUE(renderer_.Init(error)) << error;
    ui_ = std::make_unique<gfx::UiRenderer>(renderer_);
    ASSERT_TRUE(ui_->Init(error)) << error;
    pictures_ = std::make_unique<app::SkinPictures>(*ui_);
    StartGame();
    engine::Screen::SetSize(kWidth, kHeight);
    Seconds(1.5);  // the title's pedestal has grown
  }
  // Goes against the order of construction, because pictures_ holds on to ui_ and ui_ to
  // renderer_. It also runs after a skipped SetUp, where the pointers are still null and reset
  // does nothing.
  void TearDown() override {
    pictures_.reset();
    ui_.reset();
    target_.reset();
  }

  gfx::Image Render() {
    Frames(1);
    return Draw();
  }
  // The scene as it stands, without a frame.
  gfx::Image Draw() {
    engine::CollectUi(scene(), mesh_);
    const gfx::Viewport vp{0, 0, kWidth, kHeight};
    // The scene goes first and the interface is drawn over it; swapping the two would let the
    // scene cover the interface.
    renderer_.Draw(gfx::Collect(scene(), kWidth, kHeight, 0), vp, kWidth, kHeight, 0);
    ui_->Draw(mesh_, vp);
    drawCalls_ = renderer_.drawCalls() + ui_->drawCalls();
    return renderer_.ReadPixels(vp);
  }
  static void Keep(const gfx::Image& image, const std::string& name) {
    testing_support::OffscreenScreen::Keep(image, "RIMEHOLT_SCREENSHOTS", name);
  }

  GUISkin& Skin() { return *GUISkin::Instance(); }
  int PageOf(const std::string& name) {
    for (std::size_t i = 0; i < Skin().skinDataList.size(); ++i)
      if (Skin().skinDataList[i].skin->Name == name) return static_cast<int>(i);
    // No skin of that name gives -1, which callers must rule out before using the result as an
    // index.
    return -1;
  }
  void PageTo(int page) {
    // Steps one button click at a time towards the page, waiting after each. The limit of 40
    // clicks ends the loop if the index stops moving, and the assertion below then reports it.
    for (int guard = 0; guard < 40 && Skin().currentIndex != page; ++guard) {
      Click(Skin().currentIndex < page ? "Next Skin Button" : "Previous Skin Button");
      Seconds(0.6);
    }
    ASSERT_EQ(Skin().currentIndex, page);
  }
  // The page's model as drawn: what its model adds to the page, and how bright that is.
  Difference ModelOnShow(int page, const std::string& picture) {
    GUISkin::SkinUIData& data = Skin().skinDataList[static_cast<std::size_t>(page)];
    gfx::Image shown = Render();
    Keep(shown, picture);
    data.skinUiInstance->gameObject().SetActive(false);
    // Draw and not Render: a frame in between could move something else on the page and be counted
    // as part of the model.
    gfx::Image without = Draw();
    data.skinUiInstance->gameObject().SetActive(true);
    return Compare(data.view->gameObject(), shown, without);
  }

  gfx::Renderer renderer_;
  std::unique_ptr<gfx::UiRenderer> ui_;
  std::unique_ptr<testing_support::OffscreenTarget> target_;
  std::unique_ptr<app::SkinPictures> pictures_;
  engine::UiMesh mesh_;
  // Overwritten by each Draw, so it tells only about the latest picture.
  int drawCalls_ = 0;
};

TEST_F(SkinWindowTest, EverySkinGetsAPictureOfItsOwnModelOnce) {
  auto* characters = SkinManager::Instance()->GetSkinGroup("Character");
  ASSERT_NE(characters, nullptr);
  // Checked before this test asks for a picture, so the painting has to be done by the end of
  // SetUp.
  EXPECT_EQ(SkinThumbnails::PaintedCount(), static_cast<int>(characters->Skins.size()));
  std::shared_ptr<const engine::Sprite> previous;
  for (const auto& skin : characters->Skins) {
    SCOPED_TRACE(skin->Name);
    auto picture = SkinThumbnails::Get(*skin);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture, SkinThumbnails::Get(*skin));  // kept, not painted again
    const float coverage = Coverage(*picture);
    EXPECT_GT(coverage, 0.12f);  // the character fills a good part of it
    EXPECT_LT(coverage, 0.8f);   // on a clear ground, not cut off all round
    if (previous) {
      // Each picture is compared with the one just before it, not with all the others.
      EXPECT_NE(previous->texture->pixels(), picture->texture->pixels());
    }
    previous = picture;
  }
}

TEST_F(SkinWindowTest, TheSkinScreenShowsFreeCharactersInFullAndLockedOnesBackInShadow) {
  Click("Skin Button");
  Seconds(0.5);
  ASSERT_TRUE(Skin().IsOpen());
  EXPECT_GT(ModelOnShow(0, "skin-unlocked").pixels, 4000);
  std::printf("skin screen draw calls: %d\n", drawCalls_);
  RecordProperty("SkinScreenDrawCalls", drawCalls_);
  EXPECT_LE(drawCalls_, 40);
  // The same character locked, then unlocked: smaller and in shadow before.
  const int page = PageOf("Rank3Diamond");
  ASSERT_GE(page, 0);
  PageTo(page);
  const Difference locked = ModelOnShow(page, "skin-locked");
  GameAchieveMan::Instance()->Find("Rank3Diamond")->Achieve();
  // The achievement changes the skin's status; this brings the open page in line with it before
  // the second picture is taken.
  Skin().UpdateSkinUIFromStatus();
  const Difference unlocked = ModelOnShow(page, "skin-unlocked-later");
  EXPECT_GT(locked.pixels, 1500);
  // The limits are relative to the unlocked picture: 2000 locked pixels need more than 2500
  // unlocked ones, and a locked brightness of 30 needs an unlocked one above 50.
  EXPECT_LT(locked.pixels, unlocked.pixels * 0.8f);
  EXPECT_LT(locked.brightness, unlocked.brightness * 0.6f);
}

TEST_F(SkinWindowTest, ThePopupAndTheChooserShowTheSkinsPictures) {
  UIPopupAchieve& popup = *UIPopupAchieve::Instance();
  GameAchieveMan::Instance()->Find("champion")->Achieve();
  ASSERT_TRUE(popup.IsShowing());
  Seconds(0.8);
  gfx::Image shown = Render();
  Keep(shown, "achieve-popup");
  popup.skinPicture->setEnabled(false);
  // The popup is timed, so the second picture is drawn without a frame and finds it in the same
  // state.
  Difference picture = Compare(popup.skinPicture->gameObject(), shown, Draw());
  popup.skinPicture->setEnabled(true);
  EXPECT_GT(picture.pixels, 2000);

  ASSERT_TRUE(debug::SkinChooserKey::Toggle());
  Seconds(0.2);
  shown = Render();
  Keep(shown, "skin-chooser");
  auto* chooser = SkinManager::Instance()->selector.get();
  ASSERT_NE(chooser, nullptr);
  ASSERT_FALSE(chooser->skinItems.empty());
  auto& first = *chooser->skinItems.front();
  auto* thumbnail = first.thumbnail->targetGraphic.get();
  ASSERT_NE(thumbnail, nullptr);
  thumbnail->setEnabled(false);
  picture = Compare(thumbnail->gameObject(), shown, Draw());
  thumbnail->setEnabled(true);
  EXPECT_GT(picture.pixels, 1500);

  // A locked one explains itself with its picture, in the chooser's own popup.
  QelBase::UCenter::SnowSkinItem* locked = nullptr;
  for (auto& item : chooser->skinItems)
    if (!locked && !item->skin->IsAvailable()) locked = item.get();
  ASSERT_NE(locked, nullptr);
  locked->OnClickButton();
  shown = Render();
  Keep(shown, "skin-chooser-locked");
  ASSERT_TRUE(chooser->dialog->gameObject().activeInHierarchy());
  engine::Image& dialogPicture = *chooser->dialog->thumbnail;
  // Compares the sprite itself, not its pixels: the dialog has to show the very picture that
  // SkinThumbnails keeps.
  EXPECT_EQ(dialogPicture.sprite, SkinThumbnails::Get(*locked->skin));
  dialogPicture.setEnabled(false);
  picture = Compare(dialogPicture.gameObject(), shown, Draw());
  dialogPicture.setEnabled(true);
  EXPECT_GT(picture.pixels, 1500);
}

}  // namespace

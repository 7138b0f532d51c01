#pragma once

// The window tests' eyes: a scene drawn as the window draws it (the 3D pass, then the
// interface) into an off-screen target, and how a label's pixels differ between two pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiMesh.h"
#include "gfx/DrawList.h"
#include "gfx/OffscreenGl.h"
#include "gfx/Png.h"
#include "gfx/Renderer.h"
#include "gfx/UiRenderer.h"

namespace testing_support {

class OffscreenScreen {
 public:
  static constexpr int kWidth = 540, kHeight = 960;  // the window's default size

  // False, with the reason, on a machine that has no off-screen GL context: the test skips.
  static bool Available(std::string& why) { return OffscreenContext(why); }

  // Makes the target and both renderers; call from SetUp once Available said yes.
  void Open(int width = kWidth, int height = kHeight) {
    width_ = width;
    height_ = height;
    target_ = std::make_unique<OffscreenTarget>(width, height);
    ASSERT_TRUE(target_->complete());
    std::string error;
    ASSERT_TRUE(renderer_.Init(error)) << error;
    ui_ = std::make_unique<gfx::UiRenderer>(renderer_);
    ASSERT_TRUE(ui_->Init(error)) << error;
  }
  void Close() {
    ui_.reset();
    target_.reset();
  }

  // The scene as it stands, without advancing it.
  gfx::Image Draw(engine::Scene& scene) {
    engine::CollectUi(scene, mesh_);
    const gfx::Viewport vp{0, 0, width_, height_};
    renderer_.Draw(gfx::Collect(scene, width_, height_, 0), vp, width_, height_, 0);
    ui_->Draw(mesh_, vp);
    return renderer_.ReadPixels(vp);
  }

  // Pixels inside the element's rectangle where some colour channel differs by more than
  // `threshold` between the two pictures.
  static int ChangedPixels(const engine::GameObject& element, const gfx::Image& a, const gfx::Image& b,
                           int threshold) {
    engine::Vector3 corners[4];
    element.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    const int x0 = std::max(0, static_cast<int>(corners[0].x)), x1 = std::min(kWidth, static_cast<int>(corners[2].x));
    // Screen y grows upwards, image rows downwards.
    const int top = std::max(0, kHeight - static_cast<int>(corners[2].y));
    const int bottom = std::min(kHeight, kHeight - static_cast<int>(corners[0].y));
    int changed = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::size_t p = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        for (std::size_t c = 0; c < 3; ++c) {
          if (std::abs(a.rgba[p + c] - b.rgba[p + c]) > threshold) {
            ++changed;
            break;
          }
        }
      }
    }
    return changed;
  }

  // Keeps the picture as DIR/NAME.png when the environment variable `dirVariable` names DIR.
  static void Keep(const gfx::Image& image, const char* dirVariable, const std::string& name) {
    if (const char* dir = std::getenv(dirVariable)) gfx::WritePng(std::string(dir) + "/" + name + ".png", image);
  }

 private:
  gfx::Renderer renderer_;
  std::unique_ptr<gfx::UiRenderer> ui_;
  std::unique_ptr<OffscreenTarget> target_;
  engine::UiMesh mesh_;
  int width_ = kWidth, height_ = kHeight;
};

// A scene test whose scene is drawn off screen as the window draws it: skips where no
// off-screen GL context can be had. `Base` is the scene fixture the test builds on.
template <class Base>
class DrawnSceneTest : public Base {
 protected:
  void SetUp() override {
    std::string why;
    if (!OffscreenScreen::Available(why)) GTEST_SKIP() << why;
    screen_.Open();
  }
  void TearDown() override { screen_.Close(); }

  // One more frame, then the picture.
  gfx::Image Render() {
    this->Frames(1);
    return screen_.Draw(this->scene());
  }

  OffscreenScreen screen_;
};

}  // namespace testing_support

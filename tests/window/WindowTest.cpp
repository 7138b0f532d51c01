#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "gfx/Png.h"

namespace {

namespace fs = std::filesystem;

int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game in a real window on a virtual X server, drawn by Mesa's software rasteriser.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Shell("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (Shell("xvfb-run -a true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no X server can be started (Xvfb failed)";
    dir_ = fs::temp_directory_path() / ("rimeholt_window_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Runs the game with `args` and returns its screenshot.
  gfx::Image Shot(const std::string& args) {
    std::string png = (dir_ / "shot.png").string();
    fs::remove(png);
    // The system's GL driver and D-Bus keep memory past their unloading, which a leak checker
    // in a sanitizer build cannot tell from the game's; the game's own code is leak-checked by
    // the unit tests.
    std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x1024x24' '" RIMEHOLT_BINARY_DIR
                          "/rimeholt' --data-dir '" +
                          (dir_ / "data").string() + "' --screenshot '" + png + "' " + args + " > '" +
                          (dir_ / "out.txt").string() + "' 2>&1";
    int code = Shell(command);
    EXPECT_EQ(code, 0) << command;
    auto image = gfx::ReadPng(png);
    if (!image) {
      ADD_FAILURE() << "no readable PNG at " << png;
      return {};
    }
    return *image;
  }

  fs::path dir_;
};

struct Palette {
  std::size_t distinct = 0;
  double largestShare = 0;
};

// The colours of the picture, or of the middle third of it each way.
Palette Colours(const gfx::Image& img, bool middleOnly = false) {
  std::map<std::uint32_t, std::size_t> counts;
  std::size_t pixels = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      if (middleOnly && (x < img.width / 3 || x >= 2 * img.width / 3 || y < img.height / 3 || y >= 2 * img.height / 3))
        continue;
      std::size_t p = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
      // 4 bits a channel: shading noise does not count as a colour of its own.
      std::uint32_t key = (img.rgba[p] >> 4) << 8 | (img.rgba[p + 1] >> 4) << 4 | (img.rgba[p + 2] >> 4);
      ++counts[key];
      ++pixels;
    }
  }
  Palette pal;
  for (const auto& [key, n] : counts) {
    if (n * 1000 >= pixels) ++pal.distinct;  // at least 0.1 % of the area
    pal.largestShare = std::max(pal.largestShare, static_cast<double>(n) / static_cast<double>(pixels));
  }
  return pal;
}

TEST_F(WindowTest, ThreeSecondsInAPortraitWindowShowTheScene) {
  gfx::Image img = Shot("--seconds 3");
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  Palette pal = Colours(img);
  EXPECT_GE(pal.distinct, 6u);
  EXPECT_LT(pal.largestShare, 0.8);
}

TEST_F(WindowTest, AnAutoplayedMatchShowsTheFieldInTheMiddle) {
  // Six seconds in, the match is being played: fighters, balls and the field under the camera.
  gfx::Image img = Shot("--autoplay --seconds 6");
  ASSERT_EQ(img.width, 540);
  Palette whole = Colours(img);
  EXPECT_GE(whole.distinct, 6u);
  EXPECT_LT(whole.largestShare, 0.8);
  Palette middle = Colours(img, true);
  EXPECT_GE(middle.distinct, 3u) << "the middle of the picture is one flat colour: no field there";
  EXPECT_LT(middle.largestShare, 0.95);
}

TEST_F(WindowTest, AnyWindowShapeKeepsThePortraitPictureInView) {
  // Narrower than 9:16: the whole picture between bars, so the viewport is 9:16.
  gfx::Image tall = Shot("--frames 5 --window 360x900");
  EXPECT_EQ(tall.width, 360);
  EXPECT_EQ(tall.height, 640);
  EXPECT_GE(Colours(tall).distinct, 4u);
  // Wider: all of it, showing more at the sides.
  gfx::Image wide = Shot("--frames 5 --window 800x450");
  EXPECT_EQ(wide.width, 800);
  EXPECT_EQ(wide.height, 450);
  EXPECT_GE(Colours(wide).distinct, 4u);
}

TEST_F(WindowTest, AnInterfacePreviewDrawsItsSheetAndStopsByItself) {
  // No --frames: a preview taken as a picture ends once laid out.
  gfx::Image img = Shot("--ui-preview widgets --lang ja");
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  Palette pal = Colours(img);
  EXPECT_GE(pal.distinct, 8u);
  EXPECT_LT(pal.largestShare, 0.8);
}

}  // namespace

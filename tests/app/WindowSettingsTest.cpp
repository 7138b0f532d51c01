/*
 * Checks that window settings outlast a run as a small file, and that a size from the command line
 * overrides the saved one without touching the rest. The tests write in a directory of their own,
 * made before and removed after each one, so a load that finds no file must give the defaults.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/WindowSettings.h"

namespace {

namespace fs = std::filesystem;
using app::WindowSettings;
using app::WindowSize;

class WindowSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rimeholt_window_settings_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Path() const { return WindowSettings::PathIn(dir_); }

  fs::path dir_;
};

TEST_F(WindowSettingsTest, KeptBetweenRunsAndTheCommandLineWinsForOneRun) {
  EXPECT_EQ(WindowSettings::Load(Path()), WindowSettings{}) << "no file yet: the defaults";
  const WindowSettings left{{720, 1280}, true};
  ASSERT_TRUE(left.Save(Path()));
  EXPECT_EQ(WindowSettings::Load(Path()), left);
  EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "window.json") << "and nothing else beside it";

  app::Options options;
  EXPECT_EQ(left.AppliedTo(options), left);
  options.windowSize = WindowSize{300, 500};
  EXPECT_EQ(left.AppliedTo(options), (WindowSettings{{300, 500}, true}));
}

TEST_F(WindowSettingsTest, ADamagedFileMeansTheDefaults) {
  // Each text breaks one rule: no JSON, no object, an absent or out-of-range size, or a wrong
  // type. The last two would pass if cut to 32 bits: 4294967835 leaves 539 and -4294966336 leaves
  // 960, so the range has to be checked before any narrowing.
  for (const char* text : {"", "not json", "[1,2]", "{\"width\":720}", "{\"width\":0,\"height\":900}",
                           "{\"width\":99999,\"height\":900}", "{\"width\":\"720\",\"height\":900}",
                           "{\"width\":720,\"height\":900,\"fullscreen\":\"yes\"}",
                           "{\"width\":4294967835,\"height\":960}", "{\"width\":540,\"height\":-4294966336}"}) {
    SCOPED_TRACE(text);
    std::ofstream(Path(), std::ios::trunc) << text;
    EXPECT_EQ(WindowSettings::Load(Path()), WindowSettings{});
  }
  EXPECT_FALSE(WindowSettings{}.Save(dir_ / "missing" / "window.json"));
}

}  // namespace

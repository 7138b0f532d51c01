#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AdsSdk.h"
#include "engine/platform/Screen.h"

namespace CLI {
class App;
}

namespace app {

// Pixels cut from the edges of the picture, as a phone's notch, rounded corners and home bar
// cut into its screen.
struct SafeAreaCut {
  int top = 0, bottom = 0, left = 0, right = 0;
  // The part of a width x height picture left clear (y up from the bottom edge). A window made
  // too small for the cuts keeps at least one pixel each way.
  engine::Rect Inside(int width, int height) const;
};

struct WindowSize {
  int width = 540;  // portrait 9:16
  int height = 960;
  bool operator==(const WindowSize&) const = default;
};

struct Options {
  bool headless = false;
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::uint64_t seed = 1;
  std::string dataDir;
  bool verbose = false;
  bool autoplay = false;
  std::optional<WindowSize> windowSize;  // --window; else the size remembered from the last run
  bool fullscreen = false;               // --fullscreen; else as remembered
  bool vsync = true;                     // --no-vsync turns it off
  std::string screenshot;  // PNG of the last frame, written before exit
  std::string audioOut;    // headless: the run's sound mixed into this WAV file
  bool mute = false;       // nothing heard this run
  bool stats = false;
  std::optional<SafeAreaCut> safeArea;
  std::string uiPreview;  // an interface sheet shown instead of the game
  std::string language;   // the device language, one of LangManager's codes; empty: the system's
  engine::AdsBehaviour ads = engine::AdsBehaviour::Fill;  // how the stand-in ad network answers
  std::string replay;     // a replay to watch instead of playing ("last": the newest kept)
  double speed = 1;       // of the replay watched
  bool help = false;
  bool version = false;

  WindowSize window() const { return windowSize.value_or(WindowSize{}); }
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// The command line as declared, reading into `options`: the parser, the help and the manual
// page all come from it.
void DeclareOptions(CLI::App& cli, Options& options);
// The help, written from the same declarations the parser reads.
std::string Usage();

}  // namespace app

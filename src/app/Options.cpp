#include "app/Options.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "content/UiPreviews.h"
#include "engine/core/Cli.h"
#include "engine/core/ParseNumber.h"
#include "gui/LangManager.h"

namespace app {

namespace {

using engine::ParseNumber;

std::optional<WindowSize> ReadWindowSize(const std::string& text) {
  const std::size_t x = text.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return {};
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return {};
  return WindowSize{w, h};
}

// "T,B,L,R": four pixel counts, each from 0 to 16384.
std::optional<SafeAreaCut> ReadSafeArea(const std::string& text) {
  int cuts[4] = {};
  std::size_t start = 0;
  for (int k = 0; k < 4; ++k) {
    const std::size_t comma = k < 3 ? text.find(',', start) : text.size();
    if (comma == std::string::npos || !ParseNumber(text.substr(start, comma - start), cuts[k])) return {};
    if (cuts[k] < 0 || cuts[k] > 16384) return {};
    start = comma + 1;
  }
  return SafeAreaCut{cuts[0], cuts[1], cuts[2], cuts[3]};
}

std::string Joined(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
  return all;
}

std::vector<std::string> LanguageCodes() {
  std::vector<std::string> codes;
  for (int column = 0; column < LangManager::LanguageCount; ++column) {
    codes.emplace_back(LangManager::LanguageCode(column));
  }
  return codes;
}

}  // namespace

void DeclareOptions(CLI::App& cli, Options& o) {
  using engine::cli::AddSwitch;
  using engine::cli::AddValue;
  cli.set_help_flag();
  cli.description("usage: rimeholt [options]");
  cli.footer("Options take their value as the next argument or after '=' (--seed=5).");
  AddSwitch(cli, "--headless", "run without a window on a manual clock (as fast as possible)", o.headless);
  AddValue(cli, "--frames", "N", "stop after N frames", [&o](const std::string& text) -> std::string {
    long long n = 0;
    if (!ParseNumber(text, n) || n < 0) return "--frames needs a whole number of frames, not '" + text + "'";
    o.frames = n;
    return {};
  });
  AddValue(cli, "--seconds", "S", "stop after S seconds of game time", [&o](const std::string& text) -> std::string {
    double s = 0;
    if (!ParseNumber(text, s) || !std::isfinite(s) || s < 0) return "--seconds needs a number of seconds, not '" + text + "'";
    o.seconds = s;
    return {};
  });
  AddValue(cli, "--seed", "N", "seed of the random source (default 1)", [&o](const std::string& text) -> std::string {
    if (!ParseNumber(text, o.seed)) return "--seed needs a whole number, not '" + text + "'";
    return {};
  });
  AddValue(cli, "--data-dir", "DIR", "where saves and preferences are kept", [&o](const std::string& text) -> std::string {
    if (text.empty()) return "--data-dir needs a directory";
    o.dataDir = text;
    return {};
  });
  AddSwitch(cli, "--verbose", "print every log line and each state as it starts", o.verbose);
  AddSwitch(cli, "--autoplay", "the game plays itself: menus are pressed, the fighter is steered", o.autoplay);
  AddValue(cli, "--window", "WxH", "size of the window in pixels (default: as last time, else 540x960)",
           [&o](const std::string& text) -> std::string {
             o.windowSize = ReadWindowSize(text);
             if (!o.windowSize) return "--window needs a size like 540x960, not '" + text + "'";
             return {};
           });
  AddSwitch(cli, "--fullscreen", "fill the screen (F11 or Alt+Enter switch in the window)", o.fullscreen);
  AddSwitch(cli, "--no-vsync", "do not wait for the display's refresh (to measure frame times)",
            [&o] { o.vsync = false; });
  AddValue(cli, "--screenshot", "FILE", "write the last frame as a PNG before exit (window only)",
           [&o](const std::string& text) -> std::string {
             if (text.empty()) return "--screenshot needs a file name";
             o.screenshot = text;
             return {};
           });
  AddSwitch(cli, "--stats",
            "print frame time (logic, physics, render) and draw calls (scene and\n"
            "interface) each second",
            o.stats);
  AddValue(cli, "--safe-area", "T,B,L,R",
           "pixels cut from the top, bottom, left and right of the picture,\n"
           "as a phone's cut-outs: the screens keep clear of them",
           [&o](const std::string& text) -> std::string {
             o.safeArea = ReadSafeArea(text);
             if (!o.safeArea) {
               return "--safe-area needs four pixel counts like 120,60,0,0 (top, bottom, left, right), not '" + text + "'";
             }
             return {};
           });
  AddValue(cli, "--ui-preview", "NAME", "show an interface sheet instead of the game: widgets, languages",
           [&o](const std::string& text) -> std::string {
             const std::vector<std::string>& names = content::UiPreviewNames();
             if (std::find(names.begin(), names.end(), text) == names.end()) {
               return "--ui-preview shows " + Joined(names) + "; not '" + text + "'";
             }
             o.uiPreview = text;
             return {};
           });
  AddValue(cli, "--lang", "CODE", "the device language: en, zh, ja, ko, es, fr, ru, de, it, pt",
           [&o](const std::string& text) -> std::string {
             const std::vector<std::string> codes = LanguageCodes();
             if (std::find(codes.begin(), codes.end(), text) == codes.end()) {
               return "--lang needs one of " + Joined(codes) + "; not '" + text + "'";
             }
             o.language = text;
             return {};
           });
  AddValue(cli, "--ads", "MODE", "how the stand-in ad network answers: fill (default), nofill, fail, slow",
           [&o](const std::string& text) -> std::string {
             const std::optional<engine::AdsBehaviour> ads = engine::AdsSdk::ParseBehaviour(text);
             if (!ads) return "--ads needs one of fill, nofill, fail, slow; not '" + text + "'";
             o.ads = *ads;
             return {};
           });
  AddSwitch(cli, "--mute", "no sound and no music this run (the settings' switches stay as they are)", o.mute);
  AddValue(cli, "--audio-out", "FILE", "headless: mix what a player would hear into a WAV file",
           [&o](const std::string& text) -> std::string {
             if (text.empty()) return "--audio-out needs a file name";
             o.audioOut = text;
             return {};
           });
  AddValue(cli, "--replay", "FILE", "watch a recorded match ('last': the newest kept) instead of playing;\n"
           "Space or P pauses, Escape ends it; nothing is saved",
           [&o](const std::string& text) -> std::string {
             if (text.empty()) return "--replay needs a replay file, or last";
             o.replay = text;
             return {};
           });
  AddValue(cli, "--speed", "X", "the replay's speed, 0.1 to 10 (default 1: as it was played)",
           [&o](const std::string& text) -> std::string {
             double speed = 0;
             if (!ParseNumber(text, speed) || !std::isfinite(speed) || speed < 0.1 || speed > 10) {
               return "--speed needs a number from 0.1 to 10, not '" + text + "'";
             }
             o.speed = speed;
             return {};
           });
  AddSwitch(cli, "-h,--help", "show this help", o.help);
  AddSwitch(cli, "--version", "show the version", o.version);
}

std::string Usage() {
  Options ignored;
  CLI::App cli;
  DeclareOptions(cli, ignored);
  return engine::cli::Help(cli, 20);
}

engine::Rect SafeAreaCut::Inside(int width, int height) const {
  const int w = std::max(1, width - left - right);
  const int h = std::max(1, height - top - bottom);
  const int x = std::clamp(left, 0, std::max(0, width - w));
  const int y = std::clamp(bottom, 0, std::max(0, height - h));
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  CLI::App cli;
  DeclareOptions(cli, o);
  result.error = engine::cli::Parse(cli, args);
  if (result.error.empty() && o.safeArea) {
    // Headless runs draw nothing and keep the screen size they start with.
    const int width = o.headless ? engine::Screen::width() : o.window().width;
    const int height = o.headless ? engine::Screen::height() : o.window().height;
    if (o.safeArea->top + o.safeArea->bottom >= height || o.safeArea->left + o.safeArea->right >= width) {
      result.error = "--safe-area leaves nothing of the " + std::to_string(width) + "x" + std::to_string(height) +
                     (o.headless ? " screen" : " window");
    }
  }
  // A preview taken as a picture stops by itself once its layout has settled.
  if (result.error.empty() && !o.uiPreview.empty() && !o.screenshot.empty() && !o.frames && !o.seconds) o.frames = 3;
  if (result.error.empty() && o.headless && !o.screenshot.empty()) {
    result.error = "--screenshot needs the window; leave out --headless";
  }
  if (result.error.empty() && o.speed != 1 && o.replay.empty()) {
    result.error = "--speed is the speed of a replay; add --replay";
  }
  if (result.error.empty() && !o.replay.empty() && (o.autoplay || !o.uiPreview.empty())) {
    result.error = "--replay plays the recorded match; leave out --autoplay and --ui-preview";
  }
  if (result.error.empty() && !o.headless && !o.audioOut.empty()) {
    result.error = "--audio-out mixes a headless run; add --headless";
  }
  return result;
}

}  // namespace app

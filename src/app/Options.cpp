#include "app/Options.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/UiPreviews.h"
#include "engine/core/CommandLine.h"
#include "engine/core/ParseNumber.h"
#include "gui/LangManager.h"

namespace app {

using engine::ParseNumber;

const char* Usage() {
  return "usage: rimeholt [options]\n"
         "  --headless        run without a window on a manual clock (as fast as possible)\n"
         "  --frames N        stop after N frames\n"
         "  --seconds S       stop after S seconds of game time\n"
         "  --seed N          seed of the random source (default 1)\n"
         "  --data-dir DIR    where saves and preferences are kept\n"
         "  --verbose         print every log line and each state as it starts\n"
         "  --autoplay        the game plays itself: menus are pressed, the fighter is steered\n"
         "  --window WxH      size of the window in pixels (default: as last time, else 540x960)\n"
         "  --fullscreen      fill the screen (F11 or Alt+Enter switch in the window)\n"
         "  --no-vsync        do not wait for the display's refresh (to measure frame times)\n"
         "  --screenshot FILE write the last frame as a PNG before exit (window only)\n"
         "  --stats           print frame time (logic, physics, render) and draw calls (scene and\n"
         "                    interface) each second\n"
         "  --safe-area T,B,L,R  pixels cut from the top, bottom, left and right of the picture,\n"
         "                    as a phone's cut-outs: the screens keep clear of them\n"
         "  --ui-preview NAME show an interface sheet instead of the game: widgets, languages\n"
         "  --lang CODE       the device language: en, zh, ja, ko, es, fr, ru, de, it, pt\n"
         "  --ads MODE        how the stand-in ad network answers: fill (default), nofill, fail, slow\n"
         "  --help            show this help\n"
         "  --version         show the version\n"
         "Options take their value as the next argument or after '=' (--seed=5).\n";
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
  engine::CommandLine line(args);
  std::string& error = result.error;
  while (error.empty() && line.Next()) {
    const std::string& arg = line.name();
    auto value = [&](std::string& out) { return line.Value(out, error); };
    auto flag = [&](bool& out) {
      if (line.Switch(error)) out = true;
    };
    std::string text;
    if (arg == "--headless") {
      flag(o.headless);
    } else if (arg == "--verbose") {
      flag(o.verbose);
    } else if (arg == "--autoplay") {
      flag(o.autoplay);
    } else if (arg == "--help" || arg == "-h") {
      flag(o.help);
    } else if (arg == "--version") {
      flag(o.version);
    } else if (arg == "--no-vsync") {
      bool off = false;
      flag(off);
      if (off) o.vsync = false;
    } else if (arg == "--frames") {
      long long n = 0;
      if (!value(text)) break;
      if (!ParseNumber(text, n) || n < 0) {
        error = "--frames needs a whole number of frames, not '" + text + "'";
        break;
      }
      o.frames = n;
    } else if (arg == "--seconds") {
      double s = 0;
      if (!value(text)) break;
      if (!ParseNumber(text, s) || !std::isfinite(s) || s < 0) {
        error = "--seconds needs a number of seconds, not '" + text + "'";
        break;
      }
      o.seconds = s;
    } else if (arg == "--seed") {
      std::uint64_t seed = 0;
      if (!value(text)) break;
      if (!ParseNumber(text, seed)) {
        error = "--seed needs a whole number, not '" + text + "'";
        break;
      }
      o.seed = seed;
    } else if (arg == "--fullscreen") {
      bool on = false;
      flag(on);
      if (on) o.fullscreen = true;
    } else if (arg == "--stats") {
      flag(o.stats);
    } else if (arg == "--window") {
      if (!value(text)) break;
      auto x = text.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h) ||
          w < 1 || h < 1 || w > 16384 || h > 16384) {
        error = "--window needs a size like 540x960, not '" + text + "'";
        break;
      }
      o.windowSize = WindowSize{w, h};
    } else if (arg == "--safe-area") {
      if (!value(text)) break;
      int cuts[4] = {};
      std::size_t start = 0;
      bool ok = true;
      for (int k = 0; k < 4 && ok; ++k) {
        const std::size_t comma = k < 3 ? text.find(',', start) : text.size();
        ok = comma != std::string::npos && ParseNumber(text.substr(start, comma - start), cuts[k]) && cuts[k] >= 0 &&
             cuts[k] <= 16384;
        start = comma + 1;
      }
      if (!ok) {
        error = "--safe-area needs four pixel counts like 120,60,0,0 (top, bottom, left, right), not '" + text + "'";
        break;
      }
      o.safeArea = SafeAreaCut{cuts[0], cuts[1], cuts[2], cuts[3]};
    } else if (arg == "--ui-preview") {
      if (!value(o.uiPreview)) break;
      const auto& names = content::UiPreviewNames();
      if (std::find(names.begin(), names.end(), o.uiPreview) == names.end()) {
        std::string known;
        for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
        error = "--ui-preview shows " + known + "; not '" + o.uiPreview + "'";
        break;
      }
    } else if (arg == "--ads") {
      std::string mode;
      if (!value(mode)) break;
      if (!engine::AdsSdk::ParseBehaviour(mode, o.ads)) {
        error = "--ads needs one of fill, nofill, fail, slow; not '" + mode + "'";
        break;
      }
    } else if (arg == "--lang") {
      if (!value(o.language)) break;
      bool known = false;
      std::string codes;
      for (int column = 0; column < LangManager::LanguageCount; ++column) {
        std::string_view code = LangManager::LanguageCode(column);
        known = known || code == o.language;
        codes += std::string(codes.empty() ? "" : ", ") + std::string(code);
      }
      if (!known) {
        error = "--lang needs one of " + codes + "; not '" + o.language + "'";
        break;
      }
    } else if (arg == "--screenshot") {
      if (!value(o.screenshot)) break;
      if (o.screenshot.empty()) {
        error = "--screenshot needs a file name";
        break;
      }
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir)) break;
      if (o.dataDir.empty()) {
        error = "--data-dir needs a directory";
        break;
      }
    } else {
      error = "unknown option '" + arg + "'";
      break;
    }
  }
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
  return result;
}

}  // namespace app

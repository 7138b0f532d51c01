#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/Options.h"

namespace app {

// The window as the player left it, kept between runs in a small file of its own in the data
// directory ("window.json"): its size while windowed and whether it filled the screen. It is
// not one of the game's stores: nothing in it is progress, so it is plain JSON, and a missing
// or unreadable file means the defaults.
struct WindowSettings {
  WindowSize size;
  bool fullscreen = false;

  bool operator==(const WindowSettings&) const = default;

  static constexpr const char* kFileName = "window.json";
  static std::filesystem::path PathIn(const std::filesystem::path& dataDir) { return dataDir / kFileName; }

  // The settings in `path`; the defaults when it is missing, and (with a warning in the log) when
  // it is damaged or holds sizes out of range.
  static WindowSettings Load(const std::filesystem::path& path);
  // Written as the saves are (FileIO::WriteAtomically); false, with the reason logged, on failure.
  bool Save(const std::filesystem::path& path) const;

  // What a run starts with: the command line's size and fullscreen where given, else these.
  WindowSettings AppliedTo(const Options& options) const;
};

}  // namespace app

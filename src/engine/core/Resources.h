#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Prefab.h"

namespace engine {

// Packaged resources, loaded by path without extension ("Settings/VibrateCtrl", "Localization").
// Data files live in the resources directory shipped beside the binaries; templates are
// registered in code by the content that builds them.
class Resources {
 public:
  // Default: FindDirectory for the running executable and $XDG_DATA_DIRS.
  static void SetDirectory(std::filesystem::path directory);
  static const std::filesystem::path& Directory();

  // Where the resources of a program in `executableDir` are: "resources" beside it (a build
  // tree), else the installed data directory, "rimeholt" under the data directory of the
  // program's own install prefix, then under each directory of `xdgDataDirs` (colon-separated;
  // relative entries are ignored; empty or null means "/usr/local/share:/usr/share"). The first
  // that holds the localization table wins; when none does, the one beside the executable.
  static std::filesystem::path FindDirectory(const std::filesystem::path& executableDir, const char* xdgDataDirs);

  // The text of "<dir>/<path>.json", ".csv" or ".txt" (the first that exists), or nothing.
  static std::optional<std::string> LoadText(std::string_view path);

  static void RegisterPrefab(Prefab prefab);
  static const Prefab* LoadPrefab(std::string_view name);
  static void UnregisterPrefab(std::string_view name);
};

}  // namespace engine

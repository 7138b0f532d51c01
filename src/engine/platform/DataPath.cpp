#include "engine/platform/DataPath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace engine {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path directory;
  return directory;
}

std::filesystem::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

}  // namespace

void DataPath::SetDirectory(std::filesystem::path directory) { Override() = std::move(directory); }

bool DataPath::HasDirectoryOverride() { return !Override().empty(); }

std::filesystem::path DataPath::PlatformDefault() {
  std::filesystem::path base;
  // The XDG rule: a relative value is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else {
    std::filesystem::path home = HomeDirectory();
    base = home.empty() ? std::filesystem::path(".") : home / ".local" / "share";
  }
  return base / OrganisationName / ApplicationName;
}

std::filesystem::path DataPath::Persistent() {
  std::filesystem::path directory = HasDirectoryOverride() ? Override() : PlatformDefault();
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) {
    std::string error;
    if (!FileIO::CreatePrivateDirectories(directory, &error)) {
      Log::Warning("Cannot create the data directory " + directory.string() + ": " + error);
    }
  }
  return directory;
}

}  // namespace engine

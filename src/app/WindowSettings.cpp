/*
 * Reads, checks and writes the remembered window size and fullscreen flag as JSON, and lays the
 * command line over them. Loading takes the file whole or not at all: one bad value gives the
 * defaults for everything. Failures to read or write are logged and never stop the run.
 */
#include "app/WindowSettings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace app {
namespace {

constexpr int kLargest = 16384;  // as --window allows

}  // namespace

WindowSettings WindowSettings::Load(const std::filesystem::path& path) {
  WindowSettings settings;
  std::error_code ec;
  // With an error code the check does not throw; a path that cannot be examined counts as missing.
  if (!std::filesystem::exists(path, ec)) return settings;
  std::string error;
  std::optional<std::string> text = engine::FileIO::ReadAll(path, &error);
  if (!text) {
    engine::Log::Warning("Cannot read " + path.string() + " (" + error + "); the window opens at its default size");
    return settings;
  }
  // With exceptions off, malformed text gives a discarded value, which is no object and so fails
  // the check below.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  const auto width = json.is_object() ? json.find("width") : json.end();
  const auto height = json.is_object() ? json.find("height") : json.end();
  const auto fullscreen = json.is_object() ? json.find("fullscreen") : json.end();
  // The order matters: the iterators are dereferenced only once known not to be the end. A missing
  // "fullscreen" is accepted and means false; one that is not a boolean rejects the file.
  if (!json.is_object() || width == json.end() || height == json.end() || !width->is_number_integer() ||
      !height->is_number_integer() || (fullscreen != json.end() && !fullscreen->is_boolean())) {
    engine::Log::Warning(path.string() + " is not a window setting; the window opens at its default size");
    return settings;
  }
  // Compared as the file's own numbers: taken as an int first, 4294967836 would be 540.
  auto inRange = [](const nlohmann::json& n) {
    // The parser stores negative integers as signed, so each kind is compared in its own 64-bit
    // type.
    return n.is_number_unsigned() ? n.get<std::uint64_t>() >= 1 && n.get<std::uint64_t>() <= kLargest
                                  : n.get<std::int64_t>() >= 1 && n.get<std::int64_t>() <= kLargest;
  };
  if (!inRange(*width) || !inRange(*height)) {
    engine::Log::Warning(path.string() + " holds a window of " + width->dump() + "x" + height->dump() +
                         "; the window opens at its default size");
    return settings;
  }
  settings.size = {width->get<int>(), height->get<int>()};
  settings.fullscreen = fullscreen != json.end() && fullscreen->get<bool>();
  return settings;
}

bool WindowSettings::Save(const std::filesystem::path& path) const {
  nlohmann::ordered_json json;
  json["width"] = size.width;
  json["height"] = size.height;
  json["fullscreen"] = fullscreen;
  std::string error;
  if (!engine::FileIO::WriteAtomically(path, json.dump() + "\n", &error)) {
    engine::Log::Warning("Cannot keep the window's size in " + path.string() + ": " + error);
    return false;
  }
  return true;
}

WindowSettings WindowSettings::AppliedTo(const Options& options) const {
  WindowSettings applied = *this;
  if (options.windowSize) applied.size = *options.windowSize;
  // The option can only turn fullscreen on; without it a remembered fullscreen stays, even beside
  // a size from the command line.
  if (options.fullscreen) applied.fullscreen = true;
  return applied;
}

}  // namespace app

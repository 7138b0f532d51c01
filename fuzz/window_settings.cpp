// The window settings file as it is on disk, read the way the game reads it before it opens its
// window. Whatever the file holds, the window that comes of it is one the game can open: the
// default, or exactly the size the file names within the range --window allows. Settings that
// were read write back to a file that reads the same.

#include <nlohmann/json.hpp>

#include "app/WindowSettings.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view bytes = fuzz::Text(data, size);
  fuzz::RemoveContents(fuzz::Scratch());
  const std::filesystem::path file = app::WindowSettings::PathIn(fuzz::Scratch());
  fuzz::WriteFile(file, bytes);

  const app::WindowSettings settings = app::WindowSettings::Load(file);
  fuzz::Check(fuzz::ReadFile(file) == bytes, "reading the window settings changed their file");
  const app::WindowSettings defaults;
  if (settings == defaults) return 0;
  fuzz::Check(settings.size.width >= 1 && settings.size.width <= 16384 && settings.size.height >= 1 &&
                  settings.size.height <= 16384,
              "the window settings gave a size out of range");
  // A size the file does not hold is a size the player never chose.
  const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
  fuzz::Check(json.is_object() && json.value("width", nlohmann::json()) == settings.size.width &&
                  json.value("height", nlohmann::json()) == settings.size.height,
              "the window settings gave a size the file does not hold");
  const std::filesystem::path copy = fuzz::Scratch() / "written.json";
  fuzz::Check(settings.Save(copy), "the window settings could not be written back");
  fuzz::Check(app::WindowSettings::Load(copy) == settings, "the window settings written back read differently");
  return 0;
}

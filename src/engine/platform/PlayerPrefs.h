#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The platform's stored preferences: texts and 32-bit integers by name. Changes stay in memory
// until Save() writes them, all at once, to one file in the persistent data directory. The file
// is read on first use; a damaged file is reported, renamed to "prefs.json.damaged-<UTC time>"
// so that no flush replaces it, and the preferences start empty. A file that is there but
// cannot be read (engine::ReadFailures) is left as it is, the preferences start empty, and
// Save refuses to write over it for the rest of the run.
class PlayerPrefs {
 public:
  static constexpr std::string_view FileName = "prefs.json";

  using Value = std::variant<std::string, int>;
  using Entries = std::map<std::string, Value, std::less<>>;

  static void SetString(std::string_view key, std::string_view value);
  // The text under `key`, or `defaultValue` when the key is absent or holds an integer.
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  // The integer under `key`, or `defaultValue` when the key is absent or holds a text.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static std::vector<std::string> Keys();

  // The value under `key` is there but did not read as its reader wanted (it no longer
  // deciphers, say), so the reader went on with a default. Before the first save of the run
  // that would replace or drop such a value, the whole file is copied to
  // "prefs.json.damaged-<UTC time>", so that the old value can still be recovered.
  static void KeepIfReplaced(std::string_view key);

  // Writes the preferences if anything changed since the last load or save. False (logged)
  // when the file cannot be written: the changes stay pending (engine::SaveFailures) for the
  // next Save, the next save of anything that reaches the disk, or the program's end.
  static bool Save();

  // The file in the current data directory.
  static std::filesystem::path FilePath();

  // Reads a preference file without touching the live preferences; for inspection tools.
  static std::optional<Entries> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);
  static std::string Serialize(const Entries& entries);
  // The entries of a preference file's text; `path` names it in the error.
  static std::optional<Entries> Parse(std::string_view text, const std::filesystem::path& path,
                                      std::string* error = nullptr);
};

}  // namespace engine

#include "engine/platform/PlayerPrefs.h"

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/ReadFailures.h"
#include "engine/platform/SaveFailures.h"

namespace engine {
namespace {

struct Loaded {
  std::filesystem::path file;
  PlayerPrefs::Entries entries;
  bool dirty = false;
  bool unreadable = false;  // the file is there but could not be read: never saved over
  // Values that did not read, as they were then; the file is copied aside (once a run) before a
  // save replaces one of them.
  PlayerPrefs::Entries undecoded;
  bool keptAside = false;
  // Preferences dropped with a failed flush pending (a reset of the run) take its retry along.
  ~Loaded() { SaveFailures::Settle(this); }
};

std::unique_ptr<Loaded>& State() {
  static std::unique_ptr<Loaded> state;
  return state;
}

Loaded& Prefs() {
  auto& state = State();
  if (!state) {
    state = std::make_unique<Loaded>();
    // A fresh run reads the file again, as a restart of the application would.
    RunState::OnReset([] { State().reset(); });
    state->file = PlayerPrefs::FilePath();
    const std::filesystem::path directory = state->file.parent_path();
    // Alone in the data directory, a temporary of the preference file is what a killed program
    // left.
    if (DataDirLock::HeldFor(directory)) {
      FileIO::RemoveLeftoverTemporaries(directory, state->file.filename().string());
    }
    FileIO::ReadResult file = FileIO::Read(state->file);
    if (file.status == FileIO::ReadStatus::Failed) {
      // Not damage: the file is left as it is and not saved over in this run, which starts
      // from empty preferences.
      state->unreadable = true;
      Log::Warning("The stored preferences could not be read (" + file.error +
                   "); they are left as they are and not saved in this run");
      ReadFailures::Report(std::string(PlayerPrefs::FileName), file.error);
    } else if (file) {
      std::string error;
      if (auto entries = PlayerPrefs::Parse(file.text, state->file, &error)) {
        state->entries = std::move(*entries);
      } else {
        Log::Warning("Stored preferences are unreadable and start empty: " + error);
        // Kept aside before the next flush writes the empty preferences over them.
        std::string moveError;
        if (auto aside = FileIO::MoveAside(state->file, &moveError)) {
          Log::Warning("The unreadable preference file is kept as " + aside->filename().string());
        } else {
          Log::Warning("The unreadable preference file could not be kept aside (" + moveError +
                       "); the next flush replaces it");
        }
      }
    }
  }
  return *state;
}

void Put(std::string_view key, PlayerPrefs::Value value) {
  Loaded& prefs = Prefs();
  auto it = prefs.entries.find(key);
  if (it == prefs.entries.end()) {
    prefs.entries.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  prefs.dirty = true;
}

}  // namespace

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const Loaded& prefs = Prefs();
  auto it = prefs.entries.find(key);
  if (it == prefs.entries.end()) return std::string(defaultValue);
  if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  return std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, value); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const Loaded& prefs = Prefs();
  auto it = prefs.entries.find(key);
  if (it == prefs.entries.end()) return defaultValue;
  if (const int* number = std::get_if<int>(&it->second)) return *number;
  return defaultValue;
}

bool PlayerPrefs::HasKey(std::string_view key) { return Prefs().entries.contains(key); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  Loaded& prefs = Prefs();
  if (auto it = prefs.entries.find(key); it != prefs.entries.end()) {
    prefs.entries.erase(it);
    prefs.dirty = true;
  }
}

void PlayerPrefs::DeleteAll() {
  Loaded& prefs = Prefs();
  if (!prefs.entries.empty()) prefs.dirty = true;
  prefs.entries.clear();
}

std::vector<std::string> PlayerPrefs::Keys() {
  std::vector<std::string> keys;
  for (const auto& [key, value] : Prefs().entries) keys.push_back(key);
  return keys;
}

void PlayerPrefs::KeepIfReplaced(std::string_view key) {
  Loaded& prefs = Prefs();
  auto it = prefs.entries.find(key);
  if (it != prefs.entries.end()) prefs.undecoded.insert_or_assign(it->first, it->second);
}

namespace {

// True when this save would write over a value that did not read.
bool ReplacesUndecoded(const Loaded& prefs) {
  for (const auto& [key, value] : prefs.undecoded) {
    auto it = prefs.entries.find(key);
    if (it == prefs.entries.end() || it->second != value) return true;
  }
  return false;
}

}  // namespace

bool PlayerPrefs::Save() {
  Loaded& prefs = Prefs();
  if (!prefs.dirty) return true;
  if (!prefs.keptAside && !prefs.unreadable && ReplacesUndecoded(prefs)) {
    prefs.keptAside = true;
    std::string copyError;
    if (auto aside = FileIO::CopyAside(prefs.file, &copyError)) {
      Log::Warning("The preference file holds values that did not read; it is kept as " + aside->filename().string() +
                   " before they are replaced");
    } else {
      Log::Warning("The preference file holds values that did not read and could not be kept aside (" + copyError +
                   "); the save replaces them");
    }
  }
  std::string error;
  if (prefs.unreadable) {
    error = "not saved over: the file could not be read in this run";
    SaveFailures::Report(std::string(FileName), error);
    return false;
  }
  if (!FileIO::WriteAtomically(prefs.file, Serialize(prefs.entries), &error)) {
    Log::Warning("Cannot save the stored preferences: " + error);
    SaveFailures::Report(std::string(FileName), error);
    SaveFailures::KeepPending(&prefs, std::string(FileName), [] { return PlayerPrefs::Save(); });
    return false;
  }
  prefs.dirty = false;
  SaveFailures::Settle(&prefs);
  SaveFailures::Saved(std::string(FileName));
  return true;
}

std::filesystem::path PlayerPrefs::FilePath() { return DataPath::Persistent() / FileName; }

std::string PlayerPrefs::Serialize(const Entries& entries) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : entries) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      json[key] = *text;
    } else {
      json[key] = std::get<int>(value);
    }
  }
  // Invalid UTF-8 in a text must not make the whole save fail; it is replaced.
  return json.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::optional<PlayerPrefs::Entries> PlayerPrefs::ReadFile(const std::filesystem::path& path, std::string* error) {
  auto text = FileIO::ReadAll(path, error);
  if (!text) return std::nullopt;
  return Parse(*text, path, error);
}

std::optional<PlayerPrefs::Entries> PlayerPrefs::Parse(std::string_view text, const std::filesystem::path& path,
                                                       std::string* error) {
  // The parser would take a NUL byte for the end of the text and accept whatever follows it.
  nlohmann::ordered_json json(nlohmann::ordered_json::value_t::discarded);
  if (text.find('\0') == std::string_view::npos) json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    if (error) *error = path.string() + ": not a preference file";
    return std::nullopt;
  }
  Entries entries;
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      entries.emplace(key, value.get<std::string>());
    } else if (value.is_number_unsigned() && value.get<unsigned long long>() <= std::numeric_limits<int>::max()) {
      entries.emplace(key, static_cast<int>(value.get<unsigned long long>()));
    } else if (value.is_number_integer() && !value.is_number_unsigned() &&
               value.get<long long>() >= std::numeric_limits<int>::min() &&
               value.get<long long>() <= std::numeric_limits<int>::max()) {
      entries.emplace(key, static_cast<int>(value.get<long long>()));
    } else {
      if (error) *error = path.string() + ": the value of \"" + key + "\" is neither a text nor an integer";
      return std::nullopt;
    }
  }
  return entries;
}

}  // namespace engine

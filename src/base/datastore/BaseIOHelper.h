#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datastore/EncryptHelper.h"
#include "base/datastore/RecordJson.h"
#include "engine/core/Log.h"

namespace QelBase {

class BaseIOHelper {
 public:
  // Single values in the platform's stored preferences, with the name and the value both
  // enciphered (Base64 texts), so the preference file shows neither. Set... leaves the flush to
  // the platform; Save... flushes at once. A stored value that no longer deciphers (damaged,
  // or written with other passwords) or does not read as its type is logged and reads as the
  // caller's default; it stays in the preferences until it is written again, and the first save
  // of the run that replaces it keeps the whole file aside first. A name or value that is not
  // UTF-8 text would never read back, so it is not stored (logged; the old value stays).
  class Prefs {
   public:
    static constexpr const char* TrueString = "1";
    static constexpr const char* FalseString = "0";

    static void SetEncryptedString(std::string_view key, std::string_view value);
    static void SaveEncryptedString(std::string_view key, std::string_view value);
    static void SetEncryptedInt(std::string_view key, int value);
    static void SaveEncryptedInt(std::string_view key, int value);
    static void SetEncryptedFloat(std::string_view key, float value);
    static void SaveEncryptedFloat(std::string_view key, float value);
    static void SetEncryptedBool(std::string_view key, bool value);
    static void SaveEncryptedBool(std::string_view key, bool value);
    template <class T>
    static void SetEncryptedObject(std::string_view key, const T& value) {
      SetEncryptedString(key, DataStore::RecordJson::Write(value));
    }
    template <class T>
    static void SaveEncryptedObject(std::string_view key, const T& value) {
      SetEncryptedObject(key, value);
      Save();
    }
    // Flushes the stored preferences; false (logged) when the file cannot be written.
    static bool Save();

    static std::string LoadEncryptedString(std::string_view key, std::string_view defaultValue);
    static int LoadEncryptedInt(std::string_view key, int defaultValue);
    static float LoadEncryptedFloat(std::string_view key, float defaultValue);
    static bool LoadEncryptedBool(std::string_view key, bool defaultValue);
    template <class T>
    static std::optional<T> LoadEncryptedObject(std::string_view key) {
      std::string json = LoadEncryptedString(key, "");
      if (json.empty()) return std::nullopt;
      try {
        return DataStore::RecordJson::ReadNew<T>(json);
      } catch (const DataStore::RecordJsonError& e) {
        engine::Log::Warning("Fail to parse json for preference key:" + std::string(key));
        engine::Log::Warning(e.what());
        KeepIfReplaced(key);
        return std::nullopt;
      }
    }
    // The stored value of `key` did not read: the preference file is kept aside before a save
    // replaces it (engine::PlayerPrefs::KeepIfReplaced).
    static void KeepIfReplaced(std::string_view key);

    static int LoadAndSaveEncryptedInt(std::string_view key, int defaultValue);
    static float LoadAndSaveEncryptedFloat(std::string_view key, float defaultValue);
    static bool LoadAndSaveEncryptedBool(std::string_view key, bool defaultValue);
    static std::string LoadAndSaveEncryptedString(std::string_view key, std::string_view defaultValue);

    static void DeleteEncryptedKey(std::string_view key);
    static bool HasEncryptedKey(std::string_view key);
    // Deliberately does nothing: the preferences are shared with plain values of other parts.
    static void DeleteAll() {}

    // The preference cipher, made (and its key derived) on first use.
    static const DataStore::EncryptHelper& enc();
  };

  // Raw bytes of text resources packaged with the application.
  class Resources {
   public:
    // The path is reduced to its directory joined with the file name without extension.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view resourcesPath);
    // The resource's bytes read as the JSON text of a record (no binary object format exists
    // here); nothing when there is no such resource or it is not a record of T.
    template <class T>
    static std::optional<T> LoadBytes(std::string_view resourcesPath) {
      auto bytes = LoadBytes(resourcesPath);
      if (!bytes) return std::nullopt;
      try {
        return DataStore::RecordJson::ReadNew<T>(std::string(bytes->begin(), bytes->end()));
      } catch (const DataStore::RecordJsonError& e) {
        engine::Log::Warning(std::string(resourcesPath) + ": " + e.what());
        return std::nullopt;
      }
    }
  };
};

}  // namespace QelBase

#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/datastore/DSLogLevel.h"
#include "base/datastore/EncryptHelper.h"
#include "base/datastore/FullTypeName.h"
#include "base/datastore/IDataPath.h"
#include "base/datastore/RecordJson.h"
#include "engine/core/Log.h"

namespace QelBase::DataStore {

// Whole records kept as files in one directory under a base directory, one file per key: the
// record's JSON, enciphered and Base64-encoded (or the plain JSON with EncryptData off).
// Writes replace a file atomically; a failed write leaves the old file and reports false.
// Reads never throw: a missing or damaged file is logged and reported as "nothing read", and a
// damaged one is renamed to "<key>.damaged-<UTC time>" so that no later save replaces it.
// A file that is there but cannot be read (an I/O error, no permission, a link) is not damage:
// it is left where it is, reported to engine::ReadFailures, and this store does not save over
// it for the rest of the run (the saves fail and are reported as unsaved) unless a later read
// of it succeeds.
class ObjDataStore {
 public:
  static constexpr const char* DefaultDirName = "ObjDataStore";
  // The shipped object store password; the one in use comes from DataStoreCipherSettings.
  static constexpr const char* codepass = "52-gT'RaWqu#zx4mJ3L";

  // `dataPath` may be null: PersistentAppPath::Instance() is used. `dir` is also the cipher's
  // salt, so it must be at least 8 bytes long (std::invalid_argument otherwise).
  explicit ObjDataStore(std::string dir, std::shared_ptr<IDataPath> dataPath = nullptr);

  static std::shared_ptr<ObjDataStore> Default();

  bool EncryptData() const { return encryptData; }
  void SetEncryptData(bool value) { encryptData = value; }
  std::string Dir();
  std::string DataPath() const { return dataPath->Path(); }
  // Base directory / dir / key. Throws std::invalid_argument for a key that is not a plain file
  // name (empty, "." or "..", or holding "/" or a NUL).
  std::string GetPath(const std::string& key);

  template <class T>
  bool Save(const std::string& key, T& obj) {
    return SaveText(key, RecordJson::Write(obj));
  }
  template <class T>
  bool Save(T& obj) {
    return Save(FullTypeNameOf<std::remove_const_t<T>>(), obj);
  }

  template <class T>
  std::optional<T> Load(const std::string& key) {
    std::optional<T> result;
    ReadRecord(key, "Key:", "Fail to parse json for key:", [&](const std::string& json) {
      result.emplace();
      try {
        RecordJson::Read(json, *result);
      } catch (...) {
        result.reset();
        throw;
      }
    });
    return result;
  }
  template <class T>
  std::optional<T> Load() {
    return Load<T>(FullTypeNameOf<T>());
  }

  template <class T>
  bool Overwrite(const std::string& key, T& obj) {
    return ReadRecord(key, "ObjKey:", "FFail to parse json for key:",
                      [&](const std::string& json) { RecordJson::Read(json, obj); });
  }
  template <class T>
  bool Overwrite(T& obj) {
    return Overwrite(FullTypeNameOf<T>(), obj);
  }

  // True when a file was deleted; false when there was none or it could not be deleted (the
  // latter is logged as a warning).
  bool Remove(const std::string& key);
  template <class T>
  bool Remove() {
    return Remove(FullTypeNameOf<T>());
  }
  // Like Remove, but tells a missing file from a failure.
  enum class RemoveResult { Removed, Absent, Failed };
  RemoveResult RemoveFile(const std::string& key);

  bool RemoveAll();

  // The text layer under Save: writes the (enciphered) text of a record. A failure is reported
  // to engine::SaveFailures under SaveName(key); a write that reaches the disk lets the saves
  // pending there try again.
  bool SaveText(const std::string& key, const std::string& json);
  // The file of `key` as failed saves name it: "<dir>/<key>".
  std::string SaveName(const std::string& key) const { return dir + "/" + key; }

  const EncryptHelper& Cipher() const { return enc; }

 private:
  template <class ReadFn>
  bool ReadRecord(const std::string& key, const char* notFoundPrefix, const char* failurePrefix, ReadFn read) {
    std::string failure;
    bool unreadable = false;
    std::optional<std::string> json = ReadJsonText(key, notFoundPrefix, failure, unreadable);
    if (unreadable) {
      KeepUnreadable(key, failure);
      return false;
    }
    unreadable_.erase(key);
    if (json) {
      try {
        read(*json);
        return true;
      } catch (const std::exception& e) {
        failure = e.what();
      }
    }
    if (failure.empty()) return false;  // no file
    engine::Log::Warning(failurePrefix + key);
    engine::Log::Warning(failure);
    KeepDamaged(key);
    return false;
  }

  // A file that is there but does not read is moved aside before the caller, now on defaults,
  // saves over it and the player's data is gone for good.
  void KeepDamaged(const std::string& key);
  // A file that is there but could not be read stays as it is and is not saved over.
  void KeepUnreadable(const std::string& key, const std::string& failure);

  // The JSON text of the file, or nothing: with `failure` empty when there is no file, else
  // saying why the file could not be read (`unreadable` set) or deciphered.
  std::optional<std::string> ReadJsonText(const std::string& key, const char* notFoundPrefix, std::string& failure,
                                          bool& unreadable);
  void InitDir();
  std::filesystem::path Directory() const;

  bool encryptData = true;
  std::string dir;
  std::shared_ptr<IDataPath> dataPath;
  EncryptHelper enc;
  bool isInitDir = false;
  // Keys whose file could not be read in this run, with whether their refused save was logged.
  std::map<std::string, bool> unreadable_;

  inline static std::shared_ptr<ObjDataStore> defaultInstance;
};

}  // namespace QelBase::DataStore

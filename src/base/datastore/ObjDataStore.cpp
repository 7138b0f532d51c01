#include "base/datastore/ObjDataStore.h"

#include <stdexcept>
#include <system_error>

#include "base/datastore/DataStoreCipherSettings.h"
#include "base/datastore/PersistentAppPath.h"
#include "engine/core/RunState.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/ReadFailures.h"
#include "engine/platform/SaveFailures.h"

namespace QelBase::DataStore {

ObjDataStore::ObjDataStore(std::string dir_, std::shared_ptr<IDataPath> dataPath_)
    : dir(std::move(dir_)),
      dataPath(dataPath_ ? std::move(dataPath_) : PersistentAppPath::Instance()),
      enc(DataStoreCipherSettings::Instance()->objectStorePassword, dir) {}

std::shared_ptr<ObjDataStore> ObjDataStore::Default() {
  if (!defaultInstance) {
    defaultInstance = std::make_shared<ObjDataStore>(DefaultDirName);
    engine::RunState::OnReset([] { defaultInstance.reset(); });
  }
  return defaultInstance;
}

std::filesystem::path ObjDataStore::Directory() const { return std::filesystem::path(DataPath()) / dir; }

void ObjDataStore::InitDir() {
  if (isInitDir) return;
  std::filesystem::path directory = Directory();
  std::error_code ec;
  std::string error;
  // A directory that could not be made is tried again next time; the write that follows
  // reports the failure.
  if (!std::filesystem::is_directory(directory, ec) && !engine::FileIO::CreatePrivateDirectories(directory, &error)) {
    engine::Log::Warning("Cannot create " + directory.string() + ": " + error);
    return;
  }
  isInitDir = true;
  // Alone in the data directory, a temporary file here is what a killed program left.
  if (engine::DataDirLock::HeldFor(DataPath())) engine::FileIO::RemoveLeftoverTemporaries(directory);
}

void ObjDataStore::KeepDamaged(const std::string& key) {
  std::string path;
  try {
    path = GetPath(key);
  } catch (const std::exception&) {
    return;  // not a file name: nothing was read from disk
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  std::string error;
  if (auto aside = engine::FileIO::MoveAside(path, &error)) {
    engine::Log::Warning("The unreadable store file " + path + " is kept as " + aside->filename().string() +
                         "; the store starts from its defaults");
  } else {
    engine::Log::Warning("The unreadable store file " + path + " could not be kept aside (" + error +
                         "); the next save replaces it");
  }
}

void ObjDataStore::KeepUnreadable(const std::string& key, const std::string& failure) {
  unreadable_.try_emplace(key, false);
  engine::Log::Warning("The store file " + SaveName(key) + " could not be read (" + failure +
                       "); it is left as it is, the store starts from its defaults and is not saved in this run");
  engine::ReadFailures::Report(SaveName(key), failure);
}

std::string ObjDataStore::Dir() {
  InitDir();
  return dir;
}

std::string ObjDataStore::GetPath(const std::string& key) {
  if (key.empty() || key == "." || key == ".." || key.find_first_of(std::string("/\0", 2)) != std::string::npos) {
    throw std::invalid_argument("not a store file name: \"" + key + "\"");
  }
  InitDir();
  return (Directory() / key).string();
}

bool ObjDataStore::SaveText(const std::string& key, const std::string& json) {
  std::string error;
  if (auto it = unreadable_.find(key); it != unreadable_.end()) {
    // Written now, the defaults this run started from would replace what the file still holds.
    error = "not saved over: the file could not be read in this run";
    if (!it->second) {
      it->second = true;
      engine::Log::Warning("Fail to save key:" + key);
      engine::Log::Warning(error);
    }
    engine::SaveFailures::Report(SaveName(key), error);
    return false;
  }
  try {
    std::string text = encryptData ? enc.EncryptString(json) : json;
    if (engine::FileIO::WriteAtomically(GetPath(key), text, &error)) {
      engine::SaveFailures::Saved(SaveName(key));
      return true;
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  engine::Log::Warning("Fail to save key:" + key);
  engine::Log::Warning(error);
  engine::SaveFailures::Report(SaveName(key), error);
  return false;
}

std::optional<std::string> ObjDataStore::ReadJsonText(const std::string& key, const char* notFoundPrefix,
                                                      std::string& failure, bool& unreadable) {
  std::string path;
  try {
    path = GetPath(key);
  } catch (const std::exception& e) {
    failure = e.what();
    return std::nullopt;
  }
  engine::FileIO::ReadResult file = engine::FileIO::Read(path);
  switch (file.status) {
    case engine::FileIO::ReadStatus::Missing:
      if (DSLogLevel::IsVerbose()) engine::Log::Info(notFoundPrefix + key + " not found");
      return std::nullopt;
    case engine::FileIO::ReadStatus::Failed:
      failure = std::move(file.error);
      unreadable = true;
      return std::nullopt;
    case engine::FileIO::ReadStatus::Read:
      break;
  }
  if (!encryptData) return std::move(file.text);
  return enc.TryDecryptString(file.text, &failure);
}

ObjDataStore::RemoveResult ObjDataStore::RemoveFile(const std::string& key) {
  std::string path;
  try {
    path = GetPath(key);
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    return RemoveResult::Failed;
  }
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return RemoveResult::Absent;
  if (std::filesystem::remove(path, ec) && !ec) return RemoveResult::Removed;
  engine::Log::Warning("Cannot remove " + path + ": " + (ec ? ec.message() : std::string("not removed")));
  return RemoveResult::Failed;
}

bool ObjDataStore::Remove(const std::string& key) { return RemoveFile(key) == RemoveResult::Removed; }

bool ObjDataStore::RemoveAll() {
  InitDir();
  std::filesystem::path directory = Directory();
  std::error_code ec;
  if (!std::filesystem::exists(directory, ec)) return false;
  engine::Log::Info("Noww remove all object  " + directory.string());
  std::filesystem::remove_all(directory, ec);
  if (ec) engine::Log::Warning("Cannot remove " + directory.string() + ": " + ec.message());
  std::string error;
  if (!engine::FileIO::CreatePrivateDirectories(directory, &error)) {
    engine::Log::Warning("Cannot create " + directory.string() + ": " + error);
  }
  return true;
}

}  // namespace QelBase::DataStore

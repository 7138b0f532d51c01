#include "base/datastore/SaveInspector.h"

#include <algorithm>
#include <system_error>
#include <variant>

#include "base/datastore/BaseIOHelper.h"
#include "base/datastore/DataStoreCipherSettings.h"
#include "base/datastore/EncryptHelper.h"
#include "base/datastore/ObjDataStore.h"
#include "base/datastore/RecordJson.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/PlayerPrefs.h"

namespace QelBase::DataStore {
namespace {

// A name that is Base64 of whole cipher blocks was almost certainly written by the cipher.
bool LooksEnciphered(const std::string& name) {
  try {
    auto bytes = Base64::Decode(name);
    return !bytes.empty() && bytes.size() % 16 == 0;
  } catch (const CipherError&) {
    return false;
  }
}

}  // namespace

SaveInspector::SaveInspector(std::filesystem::path dataDir_) : dataDir(std::move(dataDir_)) {}

std::filesystem::path SaveInspector::StoreDirectory() const { return dataDir / ObjDataStore::DefaultDirName; }

std::optional<std::vector<std::string>> SaveInspector::StoreNames(std::string* error) const {
  std::vector<std::string> names;
  std::error_code ec;
  const auto directory = StoreDirectory();
  if (!std::filesystem::exists(directory, ec)) return names;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (engine::FileIO::IsTemporaryName(name) || engine::FileIO::IsDamagedCopyName(name)) continue;
    names.push_back(std::move(name));
  }
  if (ec) {
    if (error) *error = directory.string() + ": " + ec.message();
    return std::nullopt;
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> SaveInspector::DamagedCopies() const {
  std::vector<std::string> copies;
  auto collect = [&](const std::filesystem::path& directory, const std::string& prefix,
                     std::string_view only) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!engine::FileIO::IsDamagedCopyName(name) || name.rfind(only, 0) != 0) continue;
      copies.push_back(prefix + name);
    }
  };
  collect(StoreDirectory(), std::string(ObjDataStore::DefaultDirName) + "/", "");
  collect(dataDir, "", std::string(engine::PlayerPrefs::FileName) + std::string(engine::FileIO::DamagedInfix));
  std::sort(copies.begin(), copies.end());
  return copies;
}

SaveInspector::Store SaveInspector::ReadStore(const std::string& name) const {
  Store store;
  const auto path = StoreDirectory() / name;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    store.error = "no such store file";
    return store;
  }
  auto text = engine::FileIO::ReadAll(path, &store.error);
  if (!text) return store;
  const EncryptHelper cipher(DataStoreCipherSettings::Instance()->objectStorePassword, ObjDataStore::DefaultDirName);
  auto json = cipher.TryDecryptString(*text, &store.error);
  if (!json) return store;
  try {
    RecordJson::Parse(*json);
  } catch (const RecordJsonError& e) {
    store.error = std::string("deciphered, but not a JSON object: ") + e.what();
    return store;
  }
  store.json = std::move(json);
  return store;
}

SaveInspector::Prefs SaveInspector::ReadPrefs() const {
  Prefs prefs;
  const auto file = dataDir / engine::PlayerPrefs::FileName;
  std::error_code ec;
  prefs.exists = std::filesystem::exists(file, ec);
  if (!prefs.exists) return prefs;
  auto entries = engine::PlayerPrefs::ReadFile(file, &prefs.error);
  if (!entries) return prefs;
  const auto& cipher = BaseIOHelper::Prefs::enc();
  for (const auto& [name, value] : *entries) {
    Pref pref;
    pref.name = name;
    const auto* text = std::get_if<std::string>(&value);
    auto key = cipher.TryDecryptString(name);
    if (!key) {
      pref.key = name;
      pref.value = text ? *text : std::to_string(std::get<int>(value));
      if (LooksEnciphered(name)) {
        pref.enciphered = true;
        pref.error = "the name does not decipher";
      }
    } else {
      pref.enciphered = true;
      pref.key = *key;
      if (!text) {
        pref.error = "the value is an integer, not an enciphered text";
      } else if (auto plain = cipher.TryDecryptString(*text, &pref.error)) {
        pref.value = *plain;
      }
    }
    prefs.entries.push_back(std::move(pref));
  }
  return prefs;
}

}  // namespace QelBase::DataStore

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace QelBase::DataStore {

// Read-only views of a data directory for inspection tools: the object store files of the
// default store and the stored preferences, deciphered. Nothing here creates, changes or
// removes a file.
class SaveInspector {
 public:
  explicit SaveInspector(std::filesystem::path dataDir);

  // The file names in the default object store directory, sorted; temporary files of an
  // interrupted write and damaged copies are left out. Nothing (and `error`) when the directory
  // cannot be read; an empty list when there is no such directory.
  std::optional<std::vector<std::string>> StoreNames(std::string* error = nullptr) const;

  // The files that the game found unreadable and moved aside ("<name>.damaged-<UTC time>"), as
  // paths inside the data directory ("ObjDataStore/QelInitKVS.damaged-20261223T201500Z",
  // "prefs.json.damaged-..."), sorted: what is left to recover by hand.
  std::vector<std::string> DamagedCopies() const;

  struct Store {
    std::optional<std::string> json;  // the deciphered JSON text, when it could be read
    std::string error;                // why it could not
  };
  Store ReadStore(const std::string& name) const;

  struct Pref {
    std::string name;        // as stored
    bool enciphered = false;  // the name deciphered with the preference cipher
    std::string key;         // the deciphered name (the plain name otherwise)
    std::string value;       // the deciphered value (plain text or integer otherwise)
    std::string error;       // set when an enciphered entry could not be read
  };
  struct Prefs {
    bool exists = false;
    std::string error;  // the file as a whole is unreadable
    std::vector<Pref> entries;
  };
  Prefs ReadPrefs() const;

  const std::filesystem::path& DataDir() const { return dataDir; }
  std::filesystem::path StoreDirectory() const;

 private:
  std::filesystem::path dataDir;
};

}  // namespace QelBase::DataStore

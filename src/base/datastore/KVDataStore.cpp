#include "base/datastore/KVDataStore.h"

#include <stdexcept>

#include "base/datastore/KVDataWarehouse.h"
#include "engine/core/RunState.h"
#include "engine/platform/SaveFailures.h"

namespace QelBase::DataStore {

KVDataStore::KVDataStore() : autoSave(false) {}

KVDataStore::KVDataStore(std::string name, std::shared_ptr<ObjDataStore> storage_)
    : autoSave(true), key(std::move(name)), storage(std::move(storage_)) {}

// A store dropped with a save pending (a reset of the run) takes the retry with it.
KVDataStore::~KVDataStore() { engine::SaveFailures::Settle(this); }

std::shared_ptr<KVDataStore> KVDataStore::Get(const std::string& name) { return Repo()->Get(name); }

std::shared_ptr<IKVDataWarehouse> KVDataStore::Repo() {
  if (!repository) {
    repository = std::make_shared<KVDataWarehouse>(ObjDataStore::Default());
    engine::RunState::OnReset([] { repository.reset(); });
  }
  return repository;
}

int KVDataStore::GetInt(std::string_view itemKey, int defaultValue) const {
  const std::string* text = Find(itemKey);
  if (!text) return defaultValue;
  return ValueText::ParseInt32(*text).value_or(defaultValue);
}

float KVDataStore::GetFloat(std::string_view itemKey, float defaultValue) const {
  const std::string* text = Find(itemKey);
  if (!text) return defaultValue;
  return ValueText::ParseFloat(*text).value_or(defaultValue);
}

bool KVDataStore::GetBool(std::string_view itemKey, bool defaultValue) const {
  const std::string* text = Find(itemKey);
  if (!text) return defaultValue;
  return ValueText::ParseBool(*text).value_or(defaultValue);
}

std::string KVDataStore::GetString(std::string_view itemKey, std::string defaultValue) const {
  const std::string* text = Find(itemKey);
  return text ? *text : std::move(defaultValue);
}

void KVDataStore::Set(const std::string& itemKey, const char* value) {
  if (!value) throw std::invalid_argument("a stored value must be present");
  SetText(itemKey, value);
}

void KVDataStore::SetText(const std::string& itemKey, std::string text) {
  keyValues.insert_or_assign(itemKey, std::move(text));
  isDirty = true;
  if (autoSave) Save();
}

std::vector<std::string> KVDataStore::Keys() const {
  std::vector<std::string> result;
  result.reserve(keyValues.size());
  for (const auto& entry : keyValues) result.push_back(entry.first);
  return result;
}

void KVDataStore::SetMultiKeysScope(const std::function<void()>& action) {
  // Auto-saving comes back even when the action throws; the changes made so far then stay
  // dirty and go out with the next save.
  struct Restore {
    KVDataStore& store;
    bool autoSave;
    ~Restore() {
      store.autoSave = autoSave;
      --store.multiKeyScopes;
    }
  } restore{*this, autoSave};
  ++multiKeyScopes;
  autoSave = false;
  action();
  Save();
}

bool KVDataStore::Remove(const std::string& itemKey) {
  auto it = keyValues.find(itemKey);
  if (it == keyValues.end()) return false;
  keyValues.erase(it);
  isDirty = true;
  if (autoSave) Save();
  return true;
}

bool KVDataStore::Save() {
  if (!isDirty) return true;
  if (!storage) {
    engine::Log::Warning("KValueS:" + key + " has no storage to save to");
    return false;
  }
  // Clean while it writes: pending saves are tried again once this one reaches the disk, and
  // this store's own pending retry then has nothing left to write.
  isDirty = false;
  bool saved = false;
  try {
    saved = storage->Save(key, *this);
  } catch (...) {
    isDirty = true;
    throw;
  }
  if (!saved) {
    isDirty = true;
    // A retry must not write half of the keys a scope changes together; the scope's own save
    // writes them all.
    engine::SaveFailures::KeepPending(this, storage->SaveName(key), [this] { return multiKeyScopes == 0 && Save(); });
    return false;
  }
  engine::SaveFailures::Settle(this);
  return true;
}

void KVDataStore::Load() {
  if (isDirty) engine::Log::Info("KValueS:" + key + " is marked dirty");
  // A file that lacks one of the two lists must not pair up with lists left from a save.
  keys.clear();
  values.clear();
  if (storage) storage->Overwrite(key, *this);
  isDirty = false;
  engine::SaveFailures::Settle(this);
}

void KVDataStore::RemoveAll() {
  engine::Log::Info("Remove all keys of KValueS:" + key);
  keyValues.clear();
  // If the old file cannot be deleted, the store stays dirty so that the next save replaces it
  // rather than letting the old contents come back at the next start.
  isDirty = storage && storage->RemoveFile(key) == ObjDataStore::RemoveResult::Failed;
  if (!isDirty) engine::SaveFailures::Settle(this);
}

void KVDataStore::OnBeforeSerialize() {
  keys.clear();
  values.clear();
  keys.reserve(keyValues.size());
  values.reserve(keyValues.size());
  for (const auto& [k, v] : keyValues) {
    keys.push_back(k);
    values.push_back(v);
  }
}

void KVDataStore::OnAfterDeserialize() {
  // A damaged text (lists of different lengths, a repeated key) is loaded as far as it pairs
  // up: losing the whole store to one bad entry would be worse, as the next save would then
  // write an almost empty file over the player's data.
  std::map<std::string, std::string, std::less<>> loaded;
  const std::size_t pairs = std::min(keys.size(), values.size());
  if (keys.size() != values.size()) {
    engine::Log::Warning("KValueS:" + key + " holds " + std::to_string(keys.size()) + " keys and " +
                         std::to_string(values.size()) + " values; the unpaired ones are dropped");
  }
  for (std::size_t i = 0; i < pairs; ++i) {
    auto [it, added] = loaded.insert_or_assign(std::move(keys[i]), std::move(values[i]));
    if (!added) engine::Log::Warning("KValueS:" + key + " repeats key:" + it->first + "; the last value is kept");
  }
  keyValues = std::move(loaded);
  keys.clear();
  values.clear();
}

}  // namespace QelBase::DataStore

// The key-value store from a file the game could have written: the input is the record's text,
// enciphered and saved the way the store saves it, then loaded. Every key is read as every kind
// of value the game keeps in a store; what was loaded is saved and loaded again and must come
// back the same.

#include <map>
#include <memory>

#include "base/datastore/KVDataStore.h"
#include "base/datastore/ObjDataStore.h"
#include "engine/core/Math.h"
#include "FuzzSupport.h"
#include "progress/ScoreDataUnit.h"
#include "ucenter/AchievementSystem.h"

using namespace QelBase::DataStore;

namespace {

std::map<std::string, std::string> Contents(const KVDataStore& kv) {
  std::map<std::string, std::string> contents;
  for (const std::string& key : kv.Keys()) contents[key] = kv.GetString(key, "\x01" "absent");
  return contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string text(fuzz::Text(data, size));
  // Texts that are not UTF-8 are never written: the cipher refuses them when reading.
  if (!IsValidUtf8(text)) return 0;
  auto store = std::make_shared<ObjDataStore>(ObjDataStore::DefaultDirName, std::make_shared<fuzz::ScratchPath>());
  fuzz::RemoveContents(fuzz::Scratch() / ObjDataStore::DefaultDirName);
  fuzz::Check(store->SaveText("Fuzzed", text), "a store file could not be written");

  KVDataStore kv("Fuzzed", store);
  kv.Load();
  for (const std::string& key : kv.Keys()) {
    (void)kv.GetInt(key, 0);
    (void)kv.GetFloat(key, 0);
    (void)kv.GetBool(key, false);
    (void)kv.Get<std::int64_t>(key);
    (void)kv.Get<double>(key);
    (void)kv.Get<engine::Color>(key);
    (void)kv.Get<QelBase::StageSystem::ScoreDataUnit>(key);
    (void)kv.Get<QelBase::UCenter::AchievementSystem::AchievedRecord>(key);
  }

  const auto loaded = Contents(kv);
  if (loaded.empty()) return 0;
  // A change and its undoing leave the store dirty, so that Save writes what was loaded.
  kv.Set("\x01" "fuzz", "x");
  kv.Remove("\x01" "fuzz");
  fuzz::Check(kv.Save(), "a loaded store could not be saved");
  KVDataStore again("Fuzzed", store);
  again.Load();
  fuzz::Check(Contents(again) == loaded, "a store saved and loaded again differs");
  return 0;
}

// Record texts as the stores and the preferences hold them, read into every kind of record the
// game keeps. Reading either succeeds or raises the record error the callers catch; nothing
// else may escape. A record that was read is written and read again, and must give the same
// text the second time.

#include "base/datastore/KVDataStore.h"
#include "base/datastore/RecordJson.h"
#include "engine/core/Math.h"
#include "FuzzSupport.h"
#include "progress/ScoreDataUnit.h"
#include "progress/UserData.h"
#include "ucenter/AchievementSystem.h"

using namespace QelBase::DataStore;

namespace {

template <class T>
void ReadAndWriteBack(std::string_view text) {
  T record{};
  try {
    RecordJson::Read(text, record);
  } catch (const RecordJsonError&) {
    return;
  }
  const std::string once = RecordJson::Write(record);
  T again{};
  try {
    RecordJson::Read(once, again);
  } catch (const RecordJsonError&) {
    fuzz::Fail("a record written by the game does not read back");
  }
  fuzz::Check(RecordJson::Write(again) == once, "a record read back writes another text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text = fuzz::Text(data, size);
  ReadAndWriteBack<QelBase::StageSystem::ScoreDataUnit>(text);
  ReadAndWriteBack<QelBase::UCenter::AchievementSystem::AchievedRecord>(text);
  ReadAndWriteBack<QelBase::UCenter::AchievementSystem::AchievedSortedRecord>(text);
  ReadAndWriteBack<QelBase::UCenter::UserData>(text);
  ReadAndWriteBack<engine::Color>(text);
  // The store itself has no copy; it is read in place as its loader does.
  KVDataStore kv;
  try {
    RecordJson::Read(text, kv);
  } catch (const RecordJsonError&) {
    return 0;
  }
  const std::string once = RecordJson::Write(kv);
  KVDataStore again;
  try {
    RecordJson::Read(once, again);
  } catch (const RecordJsonError&) {
    fuzz::Fail("a store written by the game does not read back");
  }
  fuzz::Check(again.Keys() == kv.Keys(), "a store read back has other keys");
  return 0;
}

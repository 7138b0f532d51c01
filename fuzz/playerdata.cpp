// The player's life-long counters as the game keeps them in its enciphered preferences: the
// record's text is stored there, and the player data is loaded from it, counts a start of the
// game on a fixed day and registers a game, a parameter and a coin. The record's date texts are
// also read on their own: a date that reads must write as the same date.

#include "base/datastore/BaseIOHelper.h"
#include "engine/core/RunState.h"
#include "engine/platform/SystemClock.h"
#include "FuzzSupport.h"
#include "progress/PlayerDataManager.h"

using engine::SystemClock;
using QelBase::UCenter::PlayerDataManager;

namespace {

void CheckDate(std::string_view text) {
  const auto date = SystemClock::Parse(text);
  if (!date) return;
  const auto again = SystemClock::Parse(SystemClock::Format(*date));
  fuzz::Check(again && *again == *date, "a date that reads does not write as the same date");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text = fuzz::Text(data, size);
  CheckDate(text);

  fuzz::RemoveContents(fuzz::Scratch());
  engine::RunState::Reset();
  SystemClock::Set(SystemClock::FromCalendar(2026, 12, 31, 23, 59, 59));
  QelBase::BaseIOHelper::Prefs::SetEncryptedString(PlayerDataManager::UserDataKey, text);

  PlayerDataManager* manager = PlayerDataManager::Instance();
  const QelBase::UCenter::UserData& loaded = manager->Data();
  CheckDate(loaded.firstLongDateString);
  CheckDate(loaded.lastLongDateString);
  (void)manager->GetTimeSpanFromInstall();
  (void)manager->AllExtensionValues();

  SystemClock::Advance(std::chrono::hours(1));
  manager->Login();
  manager->RegisterScore(100, 1);
  const std::string parameter = loaded.ExtensionValueKeys.empty() ? "fuzz" : loaded.ExtensionValueKeys.front();
  manager->RegisterParameter(parameter, 7, QelBase::UCenter::BestIs::Least);
  for (const auto& coin : std::vector(loaded.VirtualCoins)) {
    manager->EarnVirtualCoin(*coin, 5);
    manager->SpendVirtualCoin(*coin, 3);
  }
  return 0;
}

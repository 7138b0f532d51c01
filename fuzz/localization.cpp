// The localization table from the resources, any text: loaded the way the game loads it for a
// device language (taken from the input's first byte), then every key fetched in each of the
// three forms the interface uses. Every row of the table must also split into cells without
// running past its end.

#include "engine/core/Resources.h"
#include "engine/core/RunState.h"
#include "engine/platform/DeviceLanguage.h"
#include "FuzzSupport.h"
#include "gui/LangManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  const std::filesystem::path resources = fuzz::Scratch() / "resources";
  static const bool made = [&] {
    std::filesystem::create_directories(resources);
    engine::Resources::SetDirectory(resources);
    return true;
  }();
  (void)made;
  const std::string_view table = fuzz::Text(data + 1, size - 1);
  fuzz::WriteFile(resources / "Localization.csv", table);
  engine::RunState::Reset();
  engine::DeviceLanguage::Set(std::string(LangManager::LanguageCode(data[0] % LangManager::LanguageCount)));

  for (const std::string& row : LangManager::SplitCsvRows(table)) {
    std::size_t cellBytes = 0;
    for (const std::string& cell : LangManager::SplitCsvLine(row)) cellBytes += cell.size();
    fuzz::Check(cellBytes <= row.size(), "the cells of a row hold more than the row");
  }

  LangManager lang;
  lang.LoadLocalization();
  fuzz::Check(lang.localization.has_value(), "the table did not load");
  for (const auto& [key, text] : *lang.localization) {
    (void)lang.GetString(key);
    (void)lang.GetString(key, "12");
    (void)lang.GetString(key, "XXX", "YYY");
  }
  return 0;
}

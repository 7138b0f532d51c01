#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ResourceGlobalObject.h"

// Localised text by key. The table "Localization" holds one row per key and one column per
// language; only the column of the device language is kept, chosen once per run.
class LangManager : public QelBase::ResourceGlobalObject<LangManager> {
 public:
  static constexpr std::string_view NotFound = "String not found!";
  static constexpr std::string_view PreferenceKey = "currentLanguage";
  static constexpr int LanguageCount = 10;

  std::optional<std::map<std::string, std::string, std::less<>>> localization;
  int currentLanguage = 0;

  // The text with "<<" and ">>" turned into white colour markup.
  std::string GetString(std::string_view key);
  // The text with every "XXX" replaced by `xxx`, no colour markup.
  std::string GetString(std::string_view key, std::string_view xxx);
  // Every "XXX" replaced by `xxx`, then every "YYY" by `yyy`, no colour markup.
  std::string GetString(std::string_view key, std::string_view xxx, std::string_view yyy);
  // The language code ("en", "zh", "ja", …) of a column (0-9); "en" for any other number.
  static std::string_view LanguageCode(int column);
  // Told the chosen column's code each time the table is loaded: content points it at whatever
  // follows the language of the texts (the text engine picks its CJK face by it).
  static inline std::function<void(std::string_view code)> LanguageChosen;
  // The chosen column; loads the table first when it is not loaded.
  int GetCurrentLanguage();

  void LoadLocalization();

  // The column index (0-9) for a system language tag such as "de_DE.UTF-8" or "zh-Hans".
  static int LanguageForSystemLanguage(std::string_view systemLanguage);
  // The cells of one table row: empty, quoted (the text between the outer quotes, a pair of
  // quotes inside left as a pair) or plain; an empty cell after a final comma is no cell.
  static std::vector<std::string> SplitCsvLine(std::string_view line);
  // The rows of a table text: split at every line feed, one trailing carriage return dropped, a
  // leading byte-order mark ignored. Empty rows are kept (the loader skips them).
  static std::vector<std::string> SplitCsvRows(std::string_view text);

 private:
  const std::string* Find(std::string_view key);
};

// Replaces every occurrence of `from` in `text` by `to`, left to right.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

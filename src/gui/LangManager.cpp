#include "gui/LangManager.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/NumberCulture.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

int LangManager::LanguageForSystemLanguage(std::string_view systemLanguage) {
  std::string tag = Lower(systemLanguage);
  std::string primary = tag.substr(0, tag.find_first_of("-_.@"));
  if (primary == "zh") {
    // Traditional Chinese (by script or by the regions that write it) is not in the table.
    std::string rest = tag.substr(primary.size());
    rest = rest.substr(0, rest.find_first_of(".@"));
    bool traditional = rest.find("hant") != std::string::npos || rest.find("tw") != std::string::npos ||
                       rest.find("hk") != std::string::npos || rest.find("mo") != std::string::npos;
    return traditional ? 0 : 1;
  }
  static const std::map<std::string, int, std::less<>> columns = {
      {"ja", 2}, {"ko", 3}, {"es", 4}, {"fr", 5}, {"ru", 6}, {"de", 7}, {"it", 8}, {"pt", 9}};
  auto it = columns.find(primary);
  return it == columns.end() ? 0 : it->second;
}

std::string_view LangManager::LanguageCode(int column) {
  static constexpr std::string_view codes[LanguageCount] = {"en", "zh", "ja", "ko", "es", "fr", "ru", "de", "it", "pt"};
  return column >= 0 && column < LanguageCount ? codes[column] : codes[0];
}

std::vector<std::string> LangManager::SplitCsvRows(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Every line feed ends a row, inside quotes too, so that a stray quote in one cell cannot
  // carry the rows after it into that cell. A text needing a line break cannot hold one.
  std::vector<std::string> rows;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view row = text.substr(0, end);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    rows.emplace_back(row);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return rows;
}

std::vector<std::string> LangManager::SplitCsvLine(std::string_view line) {
  // A cell is empty (before a comma or a line end), quoted or plain, and takes the comma after
  // it. A quoted one is the longest run of characters and doubled quotes, at least one, that a
  // quote closes; without a closing quote it is plain. Every text is taken as written: a pair of
  // quotes inside a quoted cell stays a pair, and "" alone, too short for the quoted form, is a
  // plain cell of two quotes. (The table's rows were once split by a regular expression; this
  // walk gives the same cells for every line, in a hundredth of the time.)
  std::vector<std::string> cells;
  const std::size_t n = line.size();
  auto endsCell = [](char c) { return c == ',' || c == '\r' || c == '\n'; };
  std::size_t at = 0;
  while (at < n) {
    if (endsCell(line[at])) {
      cells.emplace_back();
      ++at;  // the comma taken, or a line end stepped over
      continue;
    }
    if (line[at] == '"') {
      // Greedy over characters and pairs; a quote alone closes the cell. Run to the end of the
      // line without one, the last pair after at least one other part gives up its first quote
      // as the closing one.
      std::size_t i = at + 1, parts = 0, close = std::string_view::npos, lastPair = std::string_view::npos;
      while (i < n) {
        if (line[i] != '"') {
          ++i;
        } else if (i + 1 < n && line[i + 1] == '"') {
          if (parts > 0) lastPair = i;
          i += 2;
        } else {
          break;
        }
        ++parts;
      }
      if (i < n) {
        if (parts > 0) close = i;
      } else {
        close = lastPair;
      }
      if (close != std::string_view::npos) {
        cells.emplace_back(line.substr(at + 1, close - at - 1));
        at = close + 1;
        if (at < n && line[at] == ',') ++at;
        continue;
      }
    }
    std::size_t end = at;
    while (end < n && !endsCell(line[end])) ++end;
    cells.emplace_back(line.substr(at, end - at));
    at = end;
    if (at < n && line[at] == ',') ++at;
  }
  return cells;
}

void LangManager::LoadLocalization() {
  std::optional<std::string> text = engine::Resources::LoadText("Localization");
  localization.emplace();

  std::string systemLanguage = engine::DeviceLanguage::Current();
  currentLanguage = LanguageForSystemLanguage(systemLanguage);
  if (currentLanguage == 1) engine::Log::Info("Lang:SystemLanguage.Chinese");
  if (currentLanguage == 0) engine::Log::Info("Lang:SystemLanguage.Eng and others");
  // Numbers written as text follow the language the texts are shown in.
  engine::NumberCulture::SetLanguage(currentLanguage == 0 ? std::string("en") : systemLanguage);
  if (LanguageChosen) LanguageChosen(LanguageCode(currentLanguage));

  engine::PlayerPrefs::SetInt(PreferenceKey, currentLanguage);
  engine::PlayerPrefs::Save();

  if (!text) {
    engine::Log::Warning("Lang: the table \"Localization\" is missing; every text reads \"String not found!\"");
    return;
  }
  for (const std::string& row : SplitCsvRows(*text)) {
    if (row.empty()) continue;
    std::vector<std::string> cells = SplitCsvLine(row);
    if (cells.empty()) continue;
    std::size_t column = static_cast<std::size_t>(currentLanguage) + 1;
    if (cells.size() <= column) {
      engine::Log::Warning("Lang: row \"" + cells[0] + "\" has no text for language " + std::to_string(currentLanguage));
      continue;
    }
    if (!localization->emplace(cells[0], std::move(cells[column])).second) {
      engine::Log::Warning("Lang: repeated key \"" + cells[0] + "\"; the first row is kept");
    }
  }
}

const std::string* LangManager::Find(std::string_view key) {
  if (!localization) LoadLocalization();
  auto it = localization->find(key);
  return it == localization->end() ? nullptr : &it->second;
}

std::string LangManager::GetString(std::string_view key) {
  const std::string* text = Find(key);
  if (!text) return std::string(NotFound);
  return ReplaceAll(ReplaceAll(*text, "<<", "<color=#ffffffff>"), ">>", "</color>");
}

std::string LangManager::GetString(std::string_view key, std::string_view xxx) {
  const std::string* text = Find(key);
  if (!text) return std::string(NotFound);
  return ReplaceAll(*text, "XXX", xxx);
}

std::string LangManager::GetString(std::string_view key, std::string_view xxx, std::string_view yyy) {
  const std::string* text = Find(key);
  if (!text) return std::string(NotFound);
  return ReplaceAll(ReplaceAll(*text, "XXX", xxx), "YYY", yyy);
}

int LangManager::GetCurrentLanguage() {
  // Before the table is loaded the language is not chosen yet; answering 0 would name English.
  if (!localization) LoadLocalization();
  return currentLanguage;
}

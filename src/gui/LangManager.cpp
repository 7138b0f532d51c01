#define PCRE2_CODE_UNIT_WIDTH 8
#include "gui/LangManager.h"

#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/NumberCulture.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

// A cell is empty (before a comma), quoted (doubled quotes inside) or plain; only x captures.
constexpr std::string_view CellPattern =
    R"re((((?<x>(?=[,\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^,\r\n]+)),?))re";

struct CodeDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

const pcre2_code* CellRegex() {
  static const std::unique_ptr<pcre2_code, CodeDeleter> code = [] {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(CellPattern.data()), CellPattern.size(),
                                         PCRE2_DUPNAMES | PCRE2_NO_AUTO_CAPTURE, &error, &offset, nullptr);
    if (!compiled) engine::Log::Error("Lang: cell pattern does not compile at " + std::to_string(offset));
    return std::unique_ptr<pcre2_code, CodeDeleter>(compiled);
  }();
  return code.get();
}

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
  std::vector<std::string> cells;
  const pcre2_code* code = CellRegex();
  if (!code) return cells;
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> match(pcre2_match_data_create_from_pattern(code, nullptr));
  auto subject = reinterpret_cast<PCRE2_SPTR>(line.data());
  PCRE2_SIZE start = 0;
  while (start <= line.size()) {
    int rc = pcre2_match(code, subject, line.size(), start, 0, match.get(), nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) {
      // A resource limit of the matcher (a huge quoted cell): keep the cells found so far.
      engine::Log::Warning("Lang: row cut short at byte " + std::to_string(start) + " (matcher error " +
                           std::to_string(rc) + ")");
      break;
    }
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.get());
    // With explicit capture the three x groups are 1 (empty), 2 (quoted) and 3 (plain).
    std::string cell;
    for (int group = 1; group < rc; ++group) {
      if (ovector[2 * group] == PCRE2_UNSET) continue;
      // Taken as written: a pair of quotes inside a quoted cell stays a pair, and "" alone,
      // too short for the quoted form, is a plain cell of two quotes.
      cell.assign(line.substr(ovector[2 * group], ovector[2 * group + 1] - ovector[2 * group]));
      break;
    }
    cells.push_back(std::move(cell));
    // After an empty match the scan moves on by one, as a cell cannot start where none ended.
    start = ovector[1] > ovector[0] ? ovector[1] : ovector[1] + 1;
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

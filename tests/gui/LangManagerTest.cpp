/*
 * Follows a text from the CSV table to a label: splitting rows and cells, choosing the column from
 * the device's locale, looking up a key, and LocalizedText writing the result into its Text. The
 * LangFixture tests write a table into a scratch resources directory, set the device language and
 * then query LangManager. That order matters, because the table is loaded once per run with the
 * column chosen at that moment; only Restart brings another load. The last tests put the shipped
 * table through the same splitting and lookup.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/LocalizationContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/NumberCulture.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "gui/LangManager.h"
#include "gui/LocalizedText.h"
#include "support/SceneFixture.h"

namespace {

using Cells = std::vector<std::string>;

struct LineCase {
  const char* line;
  Cells cells;
};

TEST(SplitCsvLine, SplitsCellsAsTheTableWritesThem) {
  // Quotes around a whole cell are removed and protect its commas and line feeds, but doubled
  // quotes inside stay doubled. A quote that does not wrap the cell is plain text, so the comma
  // after "unclosed" still splits. Empty cells at the start or in the middle are kept, while a
  // trailing comma adds none: "a,b," gives two cells. An empty line gives no cells, not one empty
  // cell.
  const LineCase cases[] = {
      {"a,\"b,c\",d", {"a", "b,c", "d"}},
      {"key,,word", {"key", "", "word"}},
      {"a,b,", {"a", "b"}},
      {",a", {"", "a"}},
      {"k,\"say \"\"hi\"\"\",x", {"k", "say \"\"hi\"\"", "x"}},  // pairs stay pairs
      {"k,\"\",x", {"k", "\"\"", "x"}},  // too short to be quoted: two quotes, plain
      {"k,5\" screen,x", {"k", "5\" screen", "x"}},
      {"k,\"two\nlines\"", {"k", "two\nlines"}},
      {"k, spaced out ,\xD0\x9F\xD1\x80\xD0\xB8", {"k", " spaced out ", "\xD0\x9F\xD1\x80\xD0\xB8"}},
      {"k,\"unclosed,x", {"k", "\"unclosed", "x"}},
      {"", {}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(LangManager::SplitCsvLine(c.line), c.cells) << c.line;
}

TEST(SplitCsvRows, SplitsAtEveryLineFeedAndDropsTheByteOrderMark) {
  // Quotes have no say here: the quoted cell "one, two" is cut into two rows at its line feed.
  // Carriage returns before a line feed are dropped, the blank line stays as an empty row, and the
  // final line feed opens no further row, which makes five rows.
  EXPECT_EQ(LangManager::SplitCsvRows("\xEF\xBB\xBFKEY,en\r\nA,\"one\r\ntwo\"\r\n\r\nB,b\r\n"),
            Cells({"KEY,en", "A,\"one", "two\"", "", "B,b"}));
  // The last row counts even without a closing line feed.
  EXPECT_EQ(LangManager::SplitCsvRows("A,a\nB,b"), Cells({"A,a", "B,b"}));
}

TEST(LanguageForSystemLanguage, MapsLocaleTagsToColumns) {
  // Letter case is ignored, as DE_de gives 7, and both "_" and "-" may follow the language.
  // Chinese maps to column 1 for the simplified tags only; zh_TW and zh-Hant-HK fall back to
  // English, column 0, like an unsupported or empty tag.
  const std::pair<const char*, int> cases[] = {
      {"en_US.UTF-8", 0}, {"nl_NL.UTF-8", 0}, {"", 0},      {"zh_CN.UTF-8", 1}, {"zh-Hans", 1},
      {"zh_TW.UTF-8", 0}, {"zh-Hant-HK", 0},  {"ja_JP", 2}, {"ko", 3},          {"es_MX", 4},
      {"fr_CA.UTF-8", 5}, {"ru_RU", 6},       {"DE_de", 7}, {"it", 8},          {"pt_BR.UTF-8", 9},
  };
  for (auto [tag, column] : cases) EXPECT_EQ(LangManager::LanguageForSystemLanguage(tag), column) << tag;
}

// Puts an environment variable back when the scope ends, also when an assertion leaves the test
// early. The environment belongs to the whole process, so a changed value would otherwise reach
// later tests.
class EnvGuard {
 public:
  // The value is copied because a later setenv may invalidate the pointer getenv returned.
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = getenv(name)) saved_ = v;
  }
  ~EnvGuard() {
    // A variable that was not set at first is removed again, which differs from setting it to an
    // empty text.
    if (saved_) setenv(name_, saved_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the string literals used here
  // do.
  const char* name_;
  // Empty means the variable was not set; a variable set to "" is held as an empty string.
  std::optional<std::string> saved_;
};

TEST(DeviceLanguage, ReadsTheLocaleVariablesUnlessSet) {
  EnvGuard all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
  // Drops a language that an earlier test may have set, which would hide the environment read
  // below.
  engine::RunState::Reset();
  // Removed so that a value from the machine running the test cannot come in between LC_ALL and
  // LANG.
  unsetenv("LC_MESSAGES");
  setenv("LANG", "fr_FR.UTF-8", 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(engine::DeviceLanguage::Current(), "de_DE.UTF-8");
  unsetenv("LC_ALL");
  EXPECT_EQ(engine::DeviceLanguage::Current(), "fr_FR.UTF-8");
  setenv("LANG", "C.UTF-8", 1);
  EXPECT_EQ(engine::DeviceLanguage::Current(), "en");
  engine::DeviceLanguage::Set("ja_JP");
  EXPECT_EQ(engine::DeviceLanguage::Current(), "ja_JP");
  // LANG is still C.UTF-8 here, so once the set language is dropped the answer is "en" again.
  engine::RunState::Reset();
  EXPECT_EQ(engine::DeviceLanguage::Current(), "en");
}

// A scene with the "LangManager" template packaged and a table of our own in a scratch
// resources directory.
class LangFixture : public testing_support::SceneFixture {
 protected:
  // The old directory is read in the initialiser list, before the body replaces it. The scratch
  // directory has to be created first because WriteTable's stream creates files but no
  // directories.
  LangFixture() : savedResources_(engine::Resources::Directory()) {
    resources_ = DataDir() / "resources";
    std::filesystem::create_directories(resources_);
    engine::Resources::SetDirectory(resources_);
    content::RegisterLocalization();
  }
  // The prefab registration and the resources directory are static state, so they are undone here
  // or the next test would start with them.
  ~LangFixture() override {
    engine::Resources::UnregisterPrefab("LangManager");
    engine::Resources::SetDirectory(savedResources_);
  }

  // Binary mode keeps the \r\n pairs and the byte order mark exactly as given. The temporary
  // stream closes at the end of the statement, so the file is complete before anything loads it.
  void WriteTable(const std::string& text) { std::ofstream(resources_ / "Localization.csv", std::ios::binary) << text; }

  // Sets the device language before the manager is asked for anything, since the first query fixes
  // the column for the run. Calling this again without a Restart changes the device but not the
  // loaded texts. It throws because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  LangManager& Lang(const char* device) {
    engine::DeviceLanguage::Set(device);
    LangManager* lang = LangManager::GetInstance();
    if (!lang) throw std::runtime_error("no LangManager");
    return *lang;
  }

  // SHORT stops after the English column, EMPTY has nothing in it, and the second HELLO differs
  // from the first, so a test can tell which row was kept.
  static constexpr const char* Table =
      "\xEF\xBB\xBFKEY,en,zh,ja,ko,es,fr,ru,de,it,pt\r\n"
      "HELLO,<<Hi>> XXX and YYY,\xE4\xBD\xA0\xE5\xA5\xBD,ja,ko,es,fr,ru,\"Hallo, XXX\",it,pt\r\n"
      "\r\n"
      "EMPTY,,word,ja,ko,es,fr,ru,de,it,pt\r\n"
      "INCH,a 5\" screen,zh,ja,ko,es,fr,ru,de,it,pt\r\n"
      "QUOTED,\"say \"\"hi\"\"\",zh,ja,ko,es,fr,ru,de,it,pt\r\n"
      "LONG,\"first\r\nsecond\",zh,ja,ko,es,fr,ru,de,it,pt\r\n"
      "SHORT,only english\r\n"
      "HELLO,repeated,zh,ja,ko,es,fr,ru,de,it,pt\r\n";

  std::filesystem::path resources_;

 private:
  std::filesystem::path savedResources_;
};

TEST_F(LangFixture, AnswersFromTheEnglishColumnWithMarkupAndPlaceholders) {
  WriteTable(Table);
  engine::LogCapture log;
  LangManager& lang = Lang("nl_NL.UTF-8");  // not in the table: English
  // The form without replacements turns << and >> into a colour tag; the forms with replacements
  // below leave them as they are.
  EXPECT_EQ(lang.GetString("HELLO"), "<color=#ffffffff>Hi</color> XXX and YYY");
  EXPECT_EQ(lang.GetString("HELLO", "7"), "<<Hi>> 7 and YYY");
  // The replacements run one after the other: XXX first becomes YYY, giving "YYY and YYY", and
  // then every YYY becomes b, including the one just put in.
  EXPECT_EQ(lang.GetString("HELLO", "YYY", "b"), "<<Hi>> b and b");
  // A key whose cell is empty is found and reads as empty, unlike a missing key.
  EXPECT_EQ(lang.GetString("EMPTY"), "");
  // A stray quote keeps to its own cell; the rows after it read as written.
  EXPECT_EQ(lang.GetString("INCH"), "a 5\" screen");
  EXPECT_EQ(lang.GetString("QUOTED"), "say \"\"hi\"\"");
  // A line feed ends the row even inside quotes: the rest is a row of its own.
  EXPECT_EQ(lang.GetString("LONG"), "\"first");
  // The rest of the LONG row starts with the cell second", which becomes its key, so the text that
  // was meant for Chinese lands in the English column.
  EXPECT_EQ(lang.GetString("second\""), "zh");
  EXPECT_EQ(lang.GetString("KEY"), "en");  // the title row is an entry like any other
  EXPECT_EQ(lang.GetString("SHORT"), "only english");
  EXPECT_EQ(lang.GetCurrentLanguage(), 0);
  EXPECT_TRUE(log.Contains("Lang:SystemLanguage.Eng and others"));
  EXPECT_EQ(log.Count("Lang: repeated key \"HELLO\"; the first row is kept"), 1);
  // Lookup is case-sensitive, as "hello" shows, and the table's blank row creates no entry for the
  // empty key.
  for (const char* missing : {"NOPE", "", "hello"}) {
    EXPECT_EQ(lang.GetString(missing), "String not found!");
    EXPECT_EQ(lang.GetString(missing, "x"), "String not found!");
    EXPECT_EQ(lang.GetString(missing, "x", "y"), "String not found!");
  }
}

TEST_F(LangFixture, KeepsOnlyTheDeviceColumnAndSkipsShortRows) {
  WriteTable(Table);
  engine::LogCapture log;
  LangManager& lang = Lang("de_DE.UTF-8");
  EXPECT_EQ(lang.GetCurrentLanguage(), 7);  // asking for the language loads the table too
  EXPECT_EQ(lang.GetString("HELLO", "Ada"), "Hallo, Ada");
  // German is language 7 and is read from cell 8, after the key, but this row has only two cells.
  // It is left out with a warning, not filled from English.
  EXPECT_EQ(lang.GetString("SHORT"), "String not found!");
  EXPECT_TRUE(log.Contains("Lang: row \"SHORT\" has no text for language 7"));
  // German writes no such line, unlike English and Chinese.
  EXPECT_FALSE(log.Contains("Lang:SystemLanguage"));
  EXPECT_EQ(engine::NumberCulture::Current().decimalSeparator, ',');
  // Loaded once: a later change of the device language waits for the next run.
  engine::DeviceLanguage::Set("zh_CN");
  EXPECT_EQ(LangManager::GetInstance()->GetString("HELLO", "Ada"), "Hallo, Ada");
}

TEST_F(LangFixture, ChineseDeviceLogsItsLanguage) {
  WriteTable(Table);
  engine::LogCapture log;
  EXPECT_EQ(Lang("zh_CN.UTF-8").GetString("HELLO"), "\xE4\xBD\xA0\xE5\xA5\xBD");
  EXPECT_TRUE(log.Contains("Lang:SystemLanguage.Chinese"));
  EXPECT_EQ(engine::NumberCulture::Current().decimalSeparator, '.');
}

TEST_F(LangFixture, StoresTheChosenLanguageAcrossARestart) {
  WriteTable(Table);
  // The query makes the manager load, and with it choose and store the language.
  Lang("ru_RU").GetString("HELLO");
  Restart();
  // The default of -1 separates "nothing stored" from 0, which is English.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLanguage", -1), 6);
  // The stored 6 does not win over the device: the new run takes Portuguese and stores 9 in its
  // place.
  EXPECT_EQ(Lang("pt_PT").GetString("HELLO"), "pt");
  Restart();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLanguage", -1), 9);
}

TEST_F(LangFixture, MissingTableAnswersNotFound) {
  engine::LogCapture log;
  LangManager& lang = Lang("en_US");
  EXPECT_EQ(lang.GetString("KILLNUM", "3"), "String not found!");
  EXPECT_TRUE(log.Contains("Lang: the table \"Localization\" is missing; every text reads \"String not found!\""));
  // The language is still chosen and stored when there is no table to read.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLanguage", -1), 0);
}

TEST_F(LangFixture, LocalizedTextFillsItsLabelWhenShown) {
  WriteTable("CHEER,go XXX go,zh,ja,ko,es,fr,\xD0\xB2\xD0\xBF\xD0\xB5\xD1\x80\xD1\x91\xD0\xB4 XXX,de,it,pt\n");
  engine::DeviceLanguage::Set("ru");
  engine::LogCapture log;
  engine::GameObject& label = engine::GameObject::Create("Label");
  // Kept inactive while the fields are filled in, so the component first runs with all of them
  // set.
  label.SetActive(false);
  label.AddComponent<engine::Text>().text = "scene text";
  auto& localized = label.AddComponent<LocalizedText>();
  localized.textID = "CHEER";
  localized.XXX = "team";
  localized.capitalized = true;
  localized.randomColor = true;
  // Both ends of the range are red, so a randomly picked colour can only be red.
  localized.colorRange.keys = {{0.0f, engine::Color::red()}, {1.0f, engine::Color::red()}};
  label.SetActive(true);
  Frames(1);
  // The placeholder is filled before capitalising, as "team" also comes out in capitals, and
  // Cyrillic letters are raised as well as ASCII ones.
  EXPECT_EQ(label.GetComponent<engine::Text>()->text, "\xD0\x92\xD0\x9F\xD0\x95\xD0\xA0\xD0\x81\xD0\x94 TEAM");
  EXPECT_EQ(label.GetComponent<engine::Text>()->color, engine::Color::red());
  EXPECT_TRUE(log.Contains("Update Begin  Text ID=CHEER"));
  // The log holds the text as looked up, before replacement and capitals.
  EXPECT_TRUE(log.Contains("Update TransText Lang+=\xD0\xB2\xD0\xBF\xD0\xB5\xD1\x80\xD1\x91\xD0\xB4 XXX"));
}

TEST_F(LangFixture, LocalizedTextWithoutTheTemplateKeepsItsText) {
  // Takes back what the fixture's constructor registered, leaving the manager without a template.
  engine::Resources::UnregisterPrefab("LangManager");
  engine::LogCapture log;
  engine::GameObject& label = engine::GameObject::Create("Label");
  label.AddComponent<engine::Text>().text = "scene text";
  label.AddComponent<LocalizedText>().textID = "CHEER";
  Frames(1);
  EXPECT_EQ(label.GetComponent<engine::Text>()->text, "scene text");
  EXPECT_TRUE(log.Contains("LangManager is Null"));
}

// The table as a quoting CSV reader reads it (the game's reading until the table was split at
// every line feed): a line feed inside quotes stays in the cell, a pair of quotes inside
// quotes is one quote.
std::vector<Cells> QuotingCsvRows(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Cells> rows;
  Cells row;
  std::string cell;
  bool quoted = false;
  // Closes the current cell and row. A row of one empty cell is a blank line and is dropped. The
  // clear calls are needed because a moved-from string or vector has no guaranteed content.
  auto endRow = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    if (!(row.size() == 1 && row[0].empty())) rows.push_back(std::move(row));
    row.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // The bounds check comes first, so a quote as the last character closes the cell. Otherwise
      // a pair adds one quote and skips its second half: ""hi"" inside quotes becomes "hi".
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"' && cell.empty()) {
      // A quote opens quoting only at the start of a cell, so the one in 5" screen falls through
      // to plain text.
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(cell));
      cell.clear();
    } else if (c == '\n') {
      endRow();
    } else if (c != '\r') {
      // Carriage returns are dropped only out here; inside quotes they are kept with the cell.
      cell += c;
    }
  }
  // Closes a last row that has no line feed. After a final line feed both are empty and nothing is
  // added.
  if (!cell.empty() || !row.empty()) endRow();
  return rows;
}

std::string ShippedTableText() {
  // A file that cannot be opened gives an empty string, which the row count check in the test
  // below turns into a failure.
  std::ifstream in(std::filesystem::path(RIMEHOLT_SOURCE_DIR) / "resources" / "Localization.csv", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every key of the shipped table, in every language, reads as the quoting reader reads it: the
// table holds nothing that the two readings take differently.
TEST_F(LangFixture, ShippedTableReadsAsAQuotingReaderReadsIt) {
  const std::string text = ShippedTableText();
  const std::vector<Cells> rows = QuotingCsvRows(text);
  ASSERT_GT(rows.size(), 40u);
  WriteTable(text);
  // Listed in column order, so that an index here is also the language number expected below.
  const char* devices[LangManager::LanguageCount] = {"en", "zh_CN", "ja", "ko", "es", "fr", "ru", "de", "it", "pt"};
  for (int language = 0; language < LangManager::LanguageCount; ++language) {
    // Without a new run the manager would keep the column of the previous language.
    Restart();
    LangManager& lang = Lang(devices[language]);
    ASSERT_EQ(lang.GetCurrentLanguage(), language);
    for (const Cells& row : rows) {
      // Cell 0 is the key, so language n is read from cell n + 1, which must exist. Replacing XXX
      // with XXX below changes nothing.
      ASSERT_GT(row.size(), static_cast<std::size_t>(language) + 1) << row[0];
      // The placeholder form: the text exactly as stored, without colour markup.
      EXPECT_EQ(lang.GetString(row[0], "XXX"), row[language + 1]) << row[0] << " in " << devices[language];
    }
  }
}

// The shipped table: every row holds all ten languages, no key twice, and the texts the
// screens fill in keep their placeholder in every language.
TEST(ShippedTable, HasEveryLanguageForEveryKey) {
  auto text = [] {
    std::ifstream in(std::filesystem::path(RIMEHOLT_SOURCE_DIR) / "resources" / "Localization.csv");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ASSERT_FALSE(text.empty());
  std::set<std::string> keys;
  for (const std::string& row : LangManager::SplitCsvRows(text)) {
    if (row.empty()) continue;
    Cells cells = LangManager::SplitCsvLine(row);
    // One key and ten languages. A missing last language shows up here, since a trailing comma
    // yields no cell.
    ASSERT_EQ(cells.size(), 11u) << row;
    // insert reports false in second when the key is already there.
    EXPECT_TRUE(keys.insert(cells[0]).second) << cells[0];
    for (const std::string& cell : cells) EXPECT_FALSE(cell.empty()) << row;
    if (cells[0] == "KILLNUM" || cells[0] == "KILLEDBY") {
      for (const std::string& cell : Cells(cells.begin() + 1, cells.end())) EXPECT_NE(cell.find("XXX"), std::string::npos) << cell;
    }
  }
  // Keys must match letter for letter, including their unusual spellings.
  for (const char* key : {"KILLNUM", "KILLEDBY", "PLAYERJOINED", "LOGINTOMMORROW", "LOGINCONTINUE7", "CHAMPIONFIRST",
                          "CHAMPIONTOTAL50", "SNOWBALL2X", "SNOWBALL4X", "KILL4PLAYERONCE", "KILL6PLAYERONCE",
                          "KILL100PLAYETOTAL", "RANKTOSLIVER", "RANKTOGOLD", "RANKTODIAMOND", "RANKTOEXPERT",
                          "RANKTOMASTER", "RANKTOLENGEND", "BRONZE", "SILVER", "GOLD", "DIAMOND", "EXPERT", "MASTER",
                          "LEGEND"}) {
    EXPECT_TRUE(keys.count(key)) << key;
  }
}

}  // namespace

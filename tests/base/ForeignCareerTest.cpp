/*
 * Reads back two saved careers and compares them with the values written down here, running both
 * tests once for each career. The fixture copies a career into the test's empty data directory;
 * one test then deciphers the raw files with the inspector, and the other opens the same files
 * through the typed readers. The first thus covers the cipher and the text, the second the turning
 * of text into numbers and flags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DataStoreFixture.h"
#include "base/datastore/BaseIOHelper.h"
#include "base/datastore/KVDataStore.h"
#include "base/datastore/SaveInspector.h"

namespace {

using namespace QelBase::DataStore;
using QelBase::BaseIOHelper;
using testing_support::DataStoreFixture;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Careers that the simulator played (two matches, three rivals, seed 1), kept exactly as it
// wrote them: one by an x86-64 build, one by the aarch64 cross build under emulation. Every
// build reads both, so each processor reads what the other wrote. On aarch64 char is unsigned
// and long double is wider than on x86-64: a decipher or a number read that leans on either
// shows here.
struct Career {
  // Names both the folder to copy and the test's suffix, which is why it holds only letters,
  // digits and underscores.
  const char* directory;
  Pairs stores;  // name, deciphered JSON
  // Listed in byte order of the keys, capitals first, because the test sorts what it read and
  // compares whole lists.
  Pairs prefs;   // key, value
  int exp, rank, bestOrder, totalKills;
  double ballSizeRate;
};

std::string UserData(const char* first, const char* last) {
  return std::string(R"({"TotalGames":2,"TotalLoginDays":1,"ContinuousLoginDays":1,"firstLongDateString":")")
      .append(first)
      .append(R"(","lastLongDateString":")")
      .append(last)
      .append(R"(","BestScore":0,"TotalScore":0,"TotalContinues":0,"ExtensionValueKeys":[],"ExtensionValues":[],)")
      .append(R"("VirtualCoins":[]})");
}

// Values in a store are text, so the JSON of a record sits inside a JSON string with its quotes
// escaped. This has to stay above the career table, which copies it during static initialisation.
const std::string kTwoPlayed =
    R"({"keys":["0"],"values":["{\"playCount\":2,\"clearCount\":0,\"lastScore\":0,\"lastContinueCount\":0,)"
    R"(\"totalScore\":0,\"totalContinueCount\":0,\"bestScore\":0,\"isStartStageCalled\":false}"]})";

// The numbers that end each entry repeat its QelInitKVS values in the order of the struct: for
// x86_64, Exp 60, Rank 2, BestOrder 4 and totalKillCount 0, then the rate.
const Career kCareers[] = {
    {"x86_64",
     {
         {"AppRimeholt", R"({"keys":["Exp"],"values":["True"]})"},
         {"Normal.MetaData", R"({"keys":["LastPlayStageID"],"values":["0"]})"},
         {"Normal.Normal.Til0", kTwoPlayed},
         {"QELMARA__CmnAchieveKey.__Default", R"({"keys":["Default_x2Snowball"],"values":["{\"isAchieved\":true}"]})"},
         {"QelInitKVS", R"({"keys":["BestOrder","Exp","Rank","ballSizeRate","orderCount","totalKillCount"],)"
                        R"("values":["4","60","2","2.169389","0","0"]})"},
     },
     {
         {"UserData", UserData("2026-12-23T20:03:49.143108", "2026-12-23T20:03:49.152548")},
         {"Vibration", "1"},
         {"currentLanguage", "0"},
         {"totalInnerCount", "2"},
         {"totalSplashCount", "1"},
     },
     60, 2, 4, 0, 2.169389},
    {"aarch64",
     {
         {"AppRimeholt", R"({"keys":["Exp"],"values":["True"]})"},
         {"Normal.MetaData", R"({"keys":["LastPlayStageID"],"values":["0"]})"},
         {"Normal.Normal.Til0", kTwoPlayed},
         {"QelInitKVS", R"({"keys":["BestOrder","Exp","Rank","ballSizeRate","orderCount","totalKillCount"],)"
                        R"("values":["2","100","2","1.963236","0","1"]})"},
     },
     {
         {"UserData", UserData("2027-01-02T08:53:58.844410", "2027-01-02T08:53:58.850069")},
         {"Vibration", "1"},
         {"currentLanguage", "0"},
         {"totalInnerCount", "2"},
         {"totalSplashCount", "1"},
     },
     100, 2, 2, 1, 1.963236},
};

class ForeignCareerTest : public DataStoreFixture, public testing::WithParamInterface<Career> {
 protected:
  // The base constructor has already made the directory and pointed the data path at it, so the
  // files are in place before a test opens a store. Working on a copy leaves the originals
  // untouched.
  ForeignCareerTest() {
    std::filesystem::copy(std::filesystem::path(RIMEHOLT_SOURCE_DIR) / "tests/base/careers" / GetParam().directory,
                          DataDir(), std::filesystem::copy_options::recursive);
  }
};

TEST_P(ForeignCareerTest, EveryStoreAndPreferenceDeciphersToWhatWasWritten) {
  const Career& career = GetParam();
  SaveInspector inspector(DataDir());
  auto names = inspector.StoreNames();
  ASSERT_TRUE(names);
  // The loop looks up only the expected names; this count is what catches an extra store.
  ASSERT_EQ(names->size(), career.stores.size());
  for (const auto& [name, json] : career.stores) {
    auto store = inspector.ReadStore(name);
    EXPECT_EQ(store.json, json) << name << ": " << store.error;
  }

  auto prefs = inspector.ReadPrefs();
  ASSERT_TRUE(prefs.error.empty()) << prefs.error;
  Pairs read;
  for (const auto& pref : prefs.entries) {
    EXPECT_TRUE(pref.error.empty()) << pref.name << ": " << pref.error;
    read.emplace_back(pref.key, pref.value);
  }
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, career.prefs);
}

TEST_P(ForeignCareerTest, TypedReadsGiveTheValuesThatWereStored) {
  const Career& career = GetParam();
  auto score = KVDataStore::Get("QelInitKVS");
  EXPECT_EQ(score->Get<int>("Exp"), career.exp);
  EXPECT_EQ(score->Get<int>("Rank"), career.rank);
  EXPECT_EQ(score->Get<int>("BestOrder"), career.bestOrder);
  EXPECT_EQ(score->Get<int>("totalKillCount"), career.totalKills);
  // The float comparison allows a few units in the last place, while the double after it has to be
  // exactly the stored decimal.
  EXPECT_FLOAT_EQ(score->Get<float>("ballSizeRate"), static_cast<float>(career.ballSizeRate));
  EXPECT_EQ(score->Get<double>("ballSizeRate"), career.ballSizeRate);
  EXPECT_TRUE(KVDataStore::Get("AppRimeholt")->Get<bool>("Exp"));
  // The default of 0 differs from the stored 1, so a preference that failed to load cannot pass.
  EXPECT_EQ(BaseIOHelper::Prefs::LoadEncryptedInt("Vibration", 0), 1);
  EXPECT_NE(BaseIOHelper::Prefs::LoadEncryptedString("UserData", "").find(R"("TotalGames":2)"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(WrittenOn, ForeignCareerTest, testing::ValuesIn(kCareers),
                         [](const testing::TestParamInfo<Career>& info) { return std::string(info.param.directory); });

}  // namespace

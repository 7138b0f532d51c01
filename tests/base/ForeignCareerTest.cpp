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

// A career that the simulator of an x86-64 build played (two matches, three rivals, seed 1),
// kept exactly as it wrote it. Every build must read it the same; the aarch64 cross build runs
// this under emulation, where char is unsigned and long double is wider than on x86-64, so a
// decipher or a number read that leans on either shows here.
const std::filesystem::path kCareer = std::filesystem::path(RIMEHOLT_SOURCE_DIR) / "tests/base/careers/x86_64";

class ForeignCareerTest : public DataStoreFixture {
 protected:
  ForeignCareerTest() {
    std::filesystem::copy(kCareer, DataDir(), std::filesystem::copy_options::recursive);
  }
};

TEST_F(ForeignCareerTest, EveryStoreAndPreferenceDeciphersToWhatWasWritten) {
  const std::vector<std::pair<std::string, std::string>> stores = {
      {"AppRimeholt", R"({"keys":["Exp"],"values":["True"]})"},
      {"Normal.MetaData", R"({"keys":["LastPlayStageID"],"values":["0"]})"},
      {"Normal.Normal.Til0",
       R"({"keys":["0"],"values":["{\"playCount\":2,\"clearCount\":0,\"lastScore\":0,\"lastContinueCount\":0,)"
       R"(\"totalScore\":0,\"totalContinueCount\":0,\"bestScore\":0,\"isStartStageCalled\":false}"]})"},
      {"QELMARA__CmnAchieveKey.__Default", R"({"keys":["Default_x2Snowball"],"values":["{\"isAchieved\":true}"]})"},
      {"QelInitKVS", R"({"keys":["BestOrder","Exp","Rank","ballSizeRate","orderCount","totalKillCount"],)"
                     R"("values":["4","60","2","2.169389","0","0"]})"},
  };
  SaveInspector inspector(DataDir());
  auto names = inspector.StoreNames();
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), stores.size());
  for (const auto& [name, json] : stores) {
    auto store = inspector.ReadStore(name);
    EXPECT_EQ(store.json, json) << name << ": " << store.error;
  }

  auto prefs = inspector.ReadPrefs();
  ASSERT_TRUE(prefs.error.empty()) << prefs.error;
  std::vector<std::pair<std::string, std::string>> read;
  for (const auto& pref : prefs.entries) {
    EXPECT_TRUE(pref.error.empty()) << pref.name << ": " << pref.error;
    read.emplace_back(pref.key, pref.value);
  }
  std::sort(read.begin(), read.end());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"UserData",
       R"({"TotalGames":2,"TotalLoginDays":1,"ContinuousLoginDays":1,"firstLongDateString":"2026-12-23T20:03:49.143108",)"
       R"("lastLongDateString":"2026-12-23T20:03:49.152548","BestScore":0,"TotalScore":0,"TotalContinues":0,)"
       R"("ExtensionValueKeys":[],"ExtensionValues":[],"VirtualCoins":[]})"},
      {"Vibration", "1"},
      {"currentLanguage", "0"},
      {"totalInnerCount", "2"},
      {"totalSplashCount", "1"},
  };
  EXPECT_EQ(read, expected);
}

TEST_F(ForeignCareerTest, TypedReadsGiveTheValuesThatWereStored) {
  auto score = KVDataStore::Get("QelInitKVS");
  EXPECT_EQ(score->Get<int>("Exp"), 60);
  EXPECT_EQ(score->Get<int>("Rank"), 2);
  EXPECT_EQ(score->Get<int>("BestOrder"), 4);
  EXPECT_FLOAT_EQ(score->Get<float>("ballSizeRate"), 2.169389f);
  EXPECT_EQ(score->Get<double>("ballSizeRate"), 2.169389);
  EXPECT_TRUE(KVDataStore::Get("AppRimeholt")->Get<bool>("Exp"));
  EXPECT_EQ(BaseIOHelper::Prefs::LoadEncryptedInt("Vibration", 0), 1);
  EXPECT_NE(BaseIOHelper::Prefs::LoadEncryptedString("UserData", "").find(R"("TotalGames":2)"), std::string::npos);
}

}  // namespace

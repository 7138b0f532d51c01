#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DataStoreFixture.h"
#include "base/datastore/BaseIOHelper.h"
#include "base/datastore/KVDataStore.h"
#include "base/datastore/SaveInspector.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

using namespace QelBase::DataStore;
using testing_support::DataStoreFixture;

class SaveInspectorTest : public DataStoreFixture {
 protected:
  // Every file and its bytes, to show that inspecting changes nothing.
  std::vector<std::pair<std::string, std::string>> Snapshot() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir())) {
      files.emplace_back(entry.path().string(), entry.is_regular_file() ? ReadFile(entry.path()) : "<dir>");
    }
    std::sort(files.begin(), files.end());
    return files;
  }
};

TEST_F(SaveInspectorTest, ShowsStoresAndPreferencesDecipheredWithoutWriting) {
  KVDataStore::Get("QelInitKVS")->Set<int>("Exp", 5);
  KVDataStore::Get("AppRimeholt")->Set<bool>("Break", true);
  QelBase::BaseIOHelper::Prefs::SetEncryptedString("UserData", R"({"TotalGames":3})");
  engine::PlayerPrefs::SetInt("currentLanguage", 2);
  engine::PlayerPrefs::Save();
  WriteFile(StoreFile("Leftover.tmp"), "half");
  WriteFile(StoreFile("QelInitKVS.x1Y2z3.tmp"), "half");
  WriteFile(StoreFile("QelInitKVS.damaged-20261223T201500Z"), "torn");
  WriteFile(DataDir() / "prefs.json.damaged-20261223T201500Z-2", "{");
  WriteFile(DataDir() / "notes.damaged-20261223T201500Z", "not ours");
  const auto before = Snapshot();

  SaveInspector inspector(DataDir());
  auto names = inspector.StoreNames();
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::vector<std::string>{"AppRimeholt", "QelInitKVS"}));
  EXPECT_EQ(inspector.DamagedCopies(), (std::vector<std::string>{"ObjDataStore/QelInitKVS.damaged-20261223T201500Z",
                                                                 "prefs.json.damaged-20261223T201500Z-2"}));
  EXPECT_EQ(inspector.ReadStore("QelInitKVS").json, R"({"keys":["Exp"],"values":["5"]})");

  auto prefs = inspector.ReadPrefs();
  EXPECT_TRUE(prefs.exists);
  ASSERT_EQ(prefs.entries.size(), 2u);
  int enciphered = 0;
  for (const auto& pref : prefs.entries) {
    EXPECT_TRUE(pref.error.empty()) << pref.name;
    if (pref.enciphered) {
      ++enciphered;
      EXPECT_EQ(pref.key, "UserData");
      EXPECT_EQ(pref.value, R"({"TotalGames":3})");
    } else {
      EXPECT_EQ(pref.key, "currentLanguage");
      EXPECT_EQ(pref.value, "2");
    }
  }
  EXPECT_EQ(enciphered, 1);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SaveInspectorTest, ReportsEachDamagedFileOnItsOwn) {
  KVDataStore::Get("Good")->Set<int>("a", 1);
  WriteFile(StoreFile("Bad"), "garbage");
  auto& enc = QelBase::BaseIOHelper::Prefs::enc();
  engine::PlayerPrefs::SetString(enc.EncryptString("Broken"), "not base64!");
  engine::PlayerPrefs::SetString(enc.EncryptString("Fine"), enc.EncryptString("ok"));
  engine::PlayerPrefs::Save();

  SaveInspector inspector(DataDir());
  EXPECT_TRUE(inspector.ReadStore("Good").json);
  auto bad = inspector.ReadStore("Bad");
  EXPECT_FALSE(bad.json);
  EXPECT_FALSE(bad.error.empty());
  EXPECT_EQ(inspector.ReadStore("Missing").error, "no such store file");

  int broken = 0;
  for (const auto& pref : inspector.ReadPrefs().entries) {
    if (pref.key == "Broken") {
      ++broken;
      EXPECT_FALSE(pref.error.empty());
    } else {
      EXPECT_EQ(pref.value, "ok");
    }
  }
  EXPECT_EQ(broken, 1);

  WriteFile(DataDir() / "prefs.json", "[1,2");
  EXPECT_FALSE(inspector.ReadPrefs().error.empty());
}

TEST_F(SaveInspectorTest, AnEmptyDirectoryHoldsNothing) {
  SaveInspector inspector(DataDir());
  EXPECT_EQ(inspector.StoreNames(), std::vector<std::string>{});
  EXPECT_FALSE(inspector.ReadPrefs().exists);
  EXPECT_TRUE(std::filesystem::is_empty(DataDir()));
}

}  // namespace

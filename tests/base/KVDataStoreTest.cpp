/*
 * Exercises the key-value store through the file it writes. Values go in by typed setters, are
 * held as text and are saved as enciphered JSON, by default on each change; the tests read that
 * file with a helper of their own, or restart on the same directory and read the values back. The
 * rest covers when a write takes place, what the getters give for absent or unfit values, and how
 * damaged files are loaded. Expected texts are exact, so a change of format breaks them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DataStoreFixture.h"
#include "base/datastore/EncryptHelper.h"
#include "base/datastore/KVDataStore.h"
#include "base/datastore/ObjDataStore.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/NumberCulture.h"

namespace {

using namespace QelBase::DataStore;
using testing_support::DataStoreFixture;

// A record of several fields, where SerializedFields pairs each name in the JSON with its member.
struct ScoreUnit {
  int playCount = 0;
  std::int64_t bestScore = 0;
  bool isStartStageCalled = false;
  static constexpr auto SerializedFields() {
    return std::tuple{Field("playCount", &ScoreUnit::playCount), Field("bestScore", &ScoreUnit::bestScore),
                      Field("isStartStageCalled", &ScoreUnit::isStartStageCalled)};
  }
};

class KVDataStoreTest : public DataStoreFixture {
 protected:
  // Builds its own helper from the password and salt, so a store that changed its key would no
  // longer be readable here.
  std::string StoreText(const std::string& name) {
    EncryptHelper independent("52-gT'RaWqu#zx4mJ3L", "ObjDataStore");
    return independent.DecryptString(ReadFile(StoreFile(name)));
  }
  void WriteStoreText(const std::string& name, const std::string& json) {
    EncryptHelper independent("52-gT'RaWqu#zx4mJ3L", "ObjDataStore");
    WriteFile(StoreFile(name), independent.EncryptString(json));
  }
};

// Keys come out sorted, whatever the order of the calls, and each value is text: -3 becomes "-3"
// and true becomes "True". The colour is JSON inside a JSON string, hence the escaped quotes.
TEST_F(KVDataStoreTest, StoreTextIsCompactKeysThenValues) {
  auto store = KVDataStore::Get("AppRimeholt");
  store->Set<std::string>("name", "say \"hi\"\\\n");
  store->Set<int>("level", -3);
  store->Set<bool>("sound", true);
  store->Set("tint", engine::Color(1, 0.5f, 0, 1));
  EXPECT_EQ(StoreText("AppRimeholt"),
            R"({"keys":["level","name","sound","tint"],)"
            R"("values":["-3","say \"hi\"\\\n","True","{\"r\":1.0,\"g\":0.5,\"b\":0.0,\"a\":1.0}"]})");
}

TEST_F(KVDataStoreTest, ValuesSurviveARestart) {
  auto store = KVDataStore::Get("QelInitKVS");
  store->Set<int>("Exp", 120);
  // This lies beyond 32 bits, and 0.1 below has no exact binary form, so narrowing or writing too
  // few digits would show.
  store->Set<std::int64_t>("Big", INT64_C(-9000000000));
  store->Set<float>("Rate", 0.75f);
  store->Set<double>("Precise", 0.1);
  store->Set<bool>("Flag", false);
  store->Set<std::string>("PlayerName", "Snow");
  store->Set("tint", engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
  store->Set("0", ScoreUnit{2, 77, true});
  // After this the file is the only source of values, since the restart drops the stores in
  // memory.
  Restart();
  auto again = KVDataStore::Get("QelInitKVS");
  EXPECT_EQ(again->Get<int>("Exp"), 120);
  EXPECT_EQ(again->Get<std::int64_t>("Big"), INT64_C(-9000000000));
  EXPECT_EQ(again->Get<float>("Rate"), 0.75f);
  EXPECT_EQ(again->Get<double>("Precise"), 0.1);
  EXPECT_EQ(again->Get<bool>("Flag"), false);
  EXPECT_EQ(again->Get<std::string>("PlayerName"), "Snow");
  EXPECT_EQ(again->Get<engine::Color>("tint"), engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
  auto unit = again->Get<ScoreUnit>("0");
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->bestScore, 77);
  EXPECT_TRUE(unit->isStartStageCalled);
}

TEST_F(KVDataStoreTest, ANewStoreWritesNothingUntilItsFirstChange) {
  auto store = KVDataStore::Get("Normal.MetaData");
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_FALSE(std::filesystem::exists(StoreFile("Normal.MetaData")));
  store->Save();
  EXPECT_FALSE(std::filesystem::exists(StoreFile("Normal.MetaData")));
  EXPECT_FALSE(store->Remove("absent"));
  EXPECT_FALSE(std::filesystem::exists(StoreFile("Normal.MetaData"))) << "removing an absent key writes nothing";
  store->Set<int>("LastPlayStageID", 0);
  EXPECT_TRUE(std::filesystem::exists(StoreFile("Normal.MetaData"))) << "a dotted name is the file name as it is";
}

TEST_F(KVDataStoreTest, TheWarehouseHandsOutOneStorePerName) {
  auto a = KVDataStore::Get("SkinManagerSetting");
  auto b = KVDataStore::Get("SkinManagerSetting");
  EXPECT_EQ(a, b);
  a->Set<int>("x", 5);
  EXPECT_EQ(b->GetInt("x", 0), 5);
  EXPECT_NE(KVDataStore::Get("Other"), a);
}

TEST_F(KVDataStoreTest, SettingTheSameValueStillRewritesTheFile) {
  auto store = KVDataStore::Get("Same");
  store->Set<int>("a", 1);
  // Deleting the file makes a write visible: if it is back afterwards, the setter wrote. The later
  // Save finds nothing dirty and leaves the file gone, going by the store's own state and not by
  // the disk.
  std::filesystem::remove(StoreFile("Same"));
  store->Set<int>("a", 1);
  EXPECT_TRUE(std::filesystem::exists(StoreFile("Same")));
  std::filesystem::remove(StoreFile("Same"));
  store->Save();
  EXPECT_FALSE(std::filesystem::exists(StoreFile("Same"))) << "a clean store writes nothing";
}

TEST_F(KVDataStoreTest, RemoveAllDeletesTheFileAndTheStoreStaysUsable) {
  auto store = KVDataStore::Get("Wipe");
  store->Set<int>("a", 1);
  store->Set<int>("b", 2);
  engine::LogCapture log;
  store->RemoveAll();
  EXPECT_TRUE(log.Contains("Remove all keys of KValueS:Wipe"));
  EXPECT_FALSE(std::filesystem::exists(StoreFile("Wipe")));
  // The default -1 shows that the old 1 is gone from memory too, not just from the disk.
  EXPECT_EQ(store->GetInt("a", -1), -1);
  store->Set<int>("c", 3);
  EXPECT_EQ(StoreText("Wipe"), R"({"keys":["c"],"values":["3"]})");
  EXPECT_EQ(KVDataStore::Get("Wipe"), store);
}

TEST_F(KVDataStoreTest, TypedGettersAndTheirFailures) {
  auto store = KVDataStore::Get("Typed");
  store->Set<std::string>("word", "abc");
  store->Set<std::string>("upper", "TRUE");
  store->Set<std::string>("mixed", "fAlSe");
  store->Set<short>("short", 5);
  store->Set<char>("letter", 'q');

  engine::LogCapture log;
  // The defaults differ from zero and false, so what comes back is the default itself and not the
  // result of a failed conversion.
  EXPECT_EQ(store->GetInt("word", 9), 9);
  EXPECT_EQ(store->GetFloat("word", 2.5f), 2.5f);
  EXPECT_EQ(store->GetBool("word", true), true);
  EXPECT_EQ(store->GetString("absent", "dflt"), "dflt");
  EXPECT_TRUE(log.Entries().empty()) << "the getters with a default never log";

  // Without a default, unfit text gives zero and exactly one logged error.
  EXPECT_EQ(store->Get<int>("word"), 0);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);

  EXPECT_TRUE(store->GetBool("upper", false));
  EXPECT_FALSE(store->GetBool("mixed", true));
  EXPECT_EQ(store->GetString("short", ""), "5");
  EXPECT_EQ(store->GetString("letter", ""), "q");

  log.Clear();
  // A short can be stored, and reads back above as the text "5", but the typed getter does not
  // support it and gives 0 with a log line.
  EXPECT_EQ(store->Get<short>("short"), 0);
  EXPECT_TRUE(log.Contains("not supported prim type:short"));

  EXPECT_EQ(store->Get<engine::Color>("never"), engine::Color(0, 0, 0, 0));
  store->Set<std::string>("partialTint", R"({"r":1.0,"g":0.5})");
  EXPECT_EQ(store->Get<engine::Color>("partialTint"), engine::Color(1, 0.5f, 0, 0))
      << "a colour read from text starts from four zeros, not from opaque black";
  EXPECT_EQ(store->Get<std::string>("never"), std::nullopt) << "no value, not an empty text";
  EXPECT_EQ(store->Get<ScoreUnit>("never").has_value(), false);
  store->Set<std::string>("empty", "");
  EXPECT_EQ(store->Get<std::string>("empty"), "");

  log.Clear();
  // "abc" is no JSON, so the record comes back empty, with one log entry.
  EXPECT_FALSE(store->Get<ScoreUnit>("word"));
  EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(KVDataStoreTest, FloatsWrittenUnderACommaCultureReadBackUnderAnyCulture) {
  // German writes 1.5 as "1,5", and that comma is what lands in the file; reading must therefore
  // accept either separator, whatever the current language.
  engine::NumberCulture::SetLanguage("de");
  auto store = KVDataStore::Get("Culture");
  store->Set<float>("f", 1.5f);
  store->Set<double>("d", -0.125);
  EXPECT_EQ(store->GetString("f", ""), "1,5");
  EXPECT_EQ(store->Get<float>("f"), 1.5f);

  Restart();  // the player switched the device to English
  auto again = KVDataStore::Get("Culture");
  EXPECT_EQ(again->Get<float>("f"), 1.5f);
  EXPECT_EQ(again->GetFloat("f", 0), 1.5f);
  EXPECT_EQ(again->Get<double>("d"), -0.125);
  again->Set<float>("g", 2.25f);
  engine::NumberCulture::SetLanguage("fr");
  EXPECT_EQ(again->Get<float>("g"), 2.25f);
}

TEST_F(KVDataStoreTest, ABatchedScopeWritesOnceAtItsEnd) {
  auto store = KVDataStore::Get("Normal.Normal.Til0");
  store->SetMultiKeysScope([&] {
    store->Set<int>("a", 1);
    store->Set<int>("b", 2);
    EXPECT_FALSE(std::filesystem::exists(StoreFile("Normal.Normal.Til0")));
  });
  // The scope holds back saving while its body runs, then leaves auto save as it found it: on
  // here, off for the manual store below, which is written all the same.
  EXPECT_TRUE(store->AutoSave());
  EXPECT_EQ(StoreText("Normal.Normal.Til0"), R"({"keys":["a","b"],"values":["1","2"]})");

  KVDataStore manual("Manual", ObjDataStore::Default());
  manual.SetAutoSave(false);
  manual.SetMultiKeysScope([&] { manual.Set<int>("x", 1); });
  EXPECT_FALSE(manual.AutoSave());
  EXPECT_TRUE(std::filesystem::exists(StoreFile("Manual")));
}

TEST_F(KVDataStoreTest, TheKeyIsDerivedOncePerObjectStoreNotPerWrite) {
  auto store = KVDataStore::Get("Derive");
  // Counted once the store exists, so the derivation of its key is already behind; the hundred
  // writes and the second store must add none.
  long before = EncryptHelper::DerivationCount();
  for (int i = 0; i < 100; ++i) store->Set<int>(std::string("k").append(std::to_string(i % 7)), i);
  KVDataStore::Get("AnotherStoreSameObjectStore")->Set<int>("x", 1);
  EXPECT_EQ(EncryptHelper::DerivationCount(), before);
}

TEST_F(KVDataStoreTest, ADamagedPairingLoadsWhatPairsUp) {
  // Pairing goes by position: a=1, b=2, then a=3 replaces the first, and c has no fourth value.
  WriteStoreText("Pairs", R"({"keys":["a","b","a","c"],"values":["1","2","3"]})");
  engine::LogCapture log;
  auto store = KVDataStore::Get("Pairs");
  EXPECT_EQ(store->GetInt("a", 0), 3) << "a repeated key keeps its last value";
  EXPECT_EQ(store->GetInt("b", 0), 2);
  EXPECT_FALSE(store->HasKey("c")) << "a key without a value is dropped";
  EXPECT_EQ(log.Count("KValueS:Pairs holds 4 keys and 3 values; the unpaired ones are dropped"), 1);
  EXPECT_EQ(log.Count("KValueS:Pairs repeats key:a; the last value is kept"), 1);
}

TEST_F(KVDataStoreTest, AnUnreadableFileKeepsTheContentsAndIsKeptFromTheNextSave) {
  auto store = KVDataStore::Get("Damaged");
  store->Set<int>("a", 1);
  // Keeps c in memory only, so the store is dirty when Load runs.
  store->SetAutoSave(false);
  store->Set<int>("c", 3);  // dirty, not yet saved
  WriteFile(StoreFile("Damaged"), "garbage");
  engine::LogCapture log;
  store->Load();
  EXPECT_TRUE(log.Contains("KValueS:Damaged is marked dirty"));
  EXPECT_TRUE(log.Contains("FFail to parse json for key:Damaged"));
  // Load clears the mark even though reading failed, so c, still in memory, no longer counts as
  // unsaved.
  EXPECT_FALSE(store->IsDirty());
  EXPECT_EQ(store->GetInt("c", 0), 3) << "an unreadable file leaves what the store held";
  EXPECT_EQ(store->GetInt("a", 0), 1);

  Restart();
  // Written again because the earlier load moved the first damaged file aside; this one makes the
  // second of the two copies counted below.
  WriteFile(StoreFile("Damaged"), "garbage");
  auto fresh = KVDataStore::Get("Damaged");
  EXPECT_EQ(fresh->GetInt("a", -1), -1) << "a fresh start on an unreadable file has the defaults";
  fresh->Set<int>("a", 5);
  EXPECT_EQ(StoreText("Damaged"), R"({"keys":["a"],"values":["5"]})");
  auto copies = DamagedCopiesIn(StoreDir());
  ASSERT_EQ(copies.size(), 2u) << "one per damaged load";
  for (const auto& copy : copies) EXPECT_EQ(ReadFile(copy), "garbage") << "the save went elsewhere";
}

}  // namespace

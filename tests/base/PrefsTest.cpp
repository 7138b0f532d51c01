#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DataStoreFixture.h"
#include "base/datastore/Base64.h"
#include "base/datastore/BaseIOHelper.h"
#include "base/datastore/DataStoreCipherSettings.h"
#include "base/datastore/ObjDataStore.h"
#include "base/datastore/EncryptHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/NumberCulture.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/ReadFailures.h"
#include "engine/platform/SaveFailures.h"

namespace {

using QelBase::BaseIOHelper;
using namespace QelBase::DataStore;
using engine::PlayerPrefs;
using testing_support::DataStoreFixture;

using Prefs = BaseIOHelper::Prefs;

struct SkinData {
  std::vector<std::string> Selected;
  std::vector<std::string> Used;
  static constexpr auto SerializedFields() {
    return std::tuple{Field("Selected", &SkinData::Selected), Field("Used", &SkinData::Used)};
  }
};

// Points the resources at a test directory for one scope.
struct PackagedResources {
  explicit PackagedResources(const std::filesystem::path& directory) { engine::Resources::SetDirectory(directory); }
  ~PackagedResources() { engine::Resources::SetDirectory(shipped); }
  std::filesystem::path shipped = engine::Resources::Directory();
};

class PrefsTest : public DataStoreFixture {
 protected:
  std::filesystem::path PrefsFile() const { return DataDir() / "prefs.json"; }
};

TEST_F(PrefsTest, StoredPreferencesStayInMemoryUntilSaved) {
  PlayerPrefs::SetString("currentName", "Snow");
  PlayerPrefs::SetInt("currentLanguage", 4);
  EXPECT_EQ(PlayerPrefs::GetString("currentName"), "Snow");
  EXPECT_EQ(PlayerPrefs::GetInt("currentName", -1), -1) << "a text is not an integer";
  EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(std::filesystem::exists(PrefsFile()));

  PlayerPrefs::SetInt("unsaved", 1);
  Restart();
  EXPECT_EQ(PlayerPrefs::GetString("currentName"), "Snow");
  EXPECT_EQ(PlayerPrefs::GetInt("currentLanguage"), 4);
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved")) << "lost without a flush, as on a crash";
  PlayerPrefs::DeleteKey("currentName");
  EXPECT_FALSE(PlayerPrefs::HasKey("currentName"));
}

TEST_F(PrefsTest, AFailedFlushKeepsTheOldFileAndTheChangesPending) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::Save();
  const std::string before = ReadFile(PrefsFile());
  engine::FileIO::SetFaultHookForTests([](engine::FileIO::WriteStep step, const std::filesystem::path&,
                                          const std::filesystem::path&) {
    return step == engine::FileIO::WriteStep::Flush ? ENOSPC : 0;
  });
  PlayerPrefs::SetInt("a", 2);
  engine::LogCapture log;
  std::vector<std::string> reported;
  const int listening = engine::SaveFailures::Listen([&](const auto& f) { reported.push_back(f.what); });
  EXPECT_FALSE(PlayerPrefs::Save());
  engine::SaveFailures::Unlisten(listening);
  EXPECT_EQ(reported, std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(ReadFile(PrefsFile()), before);
  EXPECT_EQ(TemporariesIn(DataDir()), std::vector<std::string>{});
  engine::FileIO::SetFaultHookForTests(nullptr);
  EXPECT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

TEST_F(PrefsTest, ADamagedPreferenceFileStartsEmptyAndIsKeptAside) {
  WriteFile(PrefsFile(), "{\"half\": ");
  engine::LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("half", 7), 7);
  EXPECT_EQ(log.Entries().size(), 2u);
  auto copies = DamagedCopiesIn(DataDir());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].filename().string().rfind("prefs.json.damaged-", 0), 0u) << copies[0];
  EXPECT_TRUE(log.Contains("The unreadable preference file is kept as " + copies[0].filename().string()));
  PlayerPrefs::SetInt("half", 1);
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(ReadFile(copies[0]), "{\"half\": ") << "the flush wrote a new file beside the copy";
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("half", 7), 1);
}

// Preferences that cannot be read are not damaged: the file stays as it is and no flush of this
// run replaces it, even when the run sets values; a later run that can read it finds them all.
TEST_F(PrefsTest, AnUnreadablePreferenceFileIsNeitherMovedAsideNorSavedOver) {
  PlayerPrefs::SetInt("TotalGames", 60);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string before = ReadFile(PrefsFile());
  Restart();
  engine::FileIO::SetReadFaultHookForTests([](engine::FileIO::ReadStep step, const std::filesystem::path&) {
    return step == engine::FileIO::ReadStep::Read ? EIO : 0;
  });
  std::vector<std::string> unread;
  const int listening = engine::ReadFailures::Listen([&](const auto& f) { unread.push_back(f.what); });
  engine::LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("TotalGames", 0), 0);
  engine::ReadFailures::Unlisten(listening);
  engine::FileIO::SetReadFaultHookForTests(nullptr);
  EXPECT_EQ(unread, std::vector<std::string>{"prefs.json"});
  EXPECT_TRUE(LogMentions(log, "could not be read"));
  PlayerPrefs::SetInt("TotalGames", 1);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(engine::SaveFailures::Unsaved(), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(ReadFile(PrefsFile()), before);
  EXPECT_EQ(DamagedCopiesIn(DataDir()), std::vector<std::filesystem::path>{});
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("TotalGames", 0), 60);
}

TEST_F(PrefsTest, NamesAndValuesAreStoredEnciphered) {
  Prefs::SaveEncryptedString("UserData", "secret value");
  const std::string file = ReadFile(PrefsFile());
  EXPECT_EQ(file.find("UserData"), std::string::npos);
  EXPECT_EQ(file.find("secret"), std::string::npos);
  // The same name always enciphers the same way (this one computed with an independent tool).
  EXPECT_TRUE(PlayerPrefs::HasKey("BrkkE0tnRoouAV0XfM1Sxg=="));
  for (const auto& name : PlayerPrefs::Keys()) EXPECT_NO_THROW(Base64::Decode(name)) << name;
  EXPECT_EQ(Prefs::LoadEncryptedString("UserData", "dflt"), "secret value");
}

TEST_F(PrefsTest, TypedValuesAndTheirDefaults) {
  Prefs::SetEncryptedInt("i", -12);
  Prefs::SetEncryptedFloat("f", 0.25f);
  Prefs::SetEncryptedBool("yes", true);
  Prefs::SetEncryptedBool("no", false);
  Prefs::SetEncryptedString("odd", "2");
  Prefs::SetEncryptedString("word", "abc");
  EXPECT_EQ(Prefs::LoadEncryptedInt("i", 0), -12);
  EXPECT_EQ(Prefs::LoadEncryptedFloat("f", 0), 0.25f);
  EXPECT_TRUE(Prefs::LoadEncryptedBool("yes", false));
  EXPECT_FALSE(Prefs::LoadEncryptedBool("no", true));
  EXPECT_FALSE(Prefs::LoadEncryptedBool("odd", true)) << "anything but \"1\" is false";
  EXPECT_EQ(Prefs::LoadEncryptedInt("word", 3), 3);
  EXPECT_EQ(Prefs::LoadEncryptedFloat("word", 1.5f), 1.5f);
  EXPECT_TRUE(Prefs::LoadEncryptedBool("absent", true));
  EXPECT_EQ(Prefs::LoadEncryptedFloat("absent", 1.23456789f), 1.234568f) << "the default goes through its text";

  Prefs::SetEncryptedString("empty", "");
  EXPECT_TRUE(Prefs::HasEncryptedKey("empty"));
  EXPECT_EQ(Prefs::LoadEncryptedString("empty", "dflt"), "") << "an empty text is a stored value";
  EXPECT_EQ(Prefs::LoadEncryptedString("absent", "dflt"), "dflt");

  engine::NumberCulture::SetLanguage("ru");
  Prefs::SetEncryptedFloat("comma", 2.5f);
  engine::NumberCulture::SetLanguage("en");
  EXPECT_EQ(Prefs::LoadEncryptedFloat("comma", 0), 2.5f);
}

// Text that is not UTF-8 would be enciphered and then refused by the reader, so it is never
// stored: the value before it stays, and what is stored always reads back.
TEST_F(PrefsTest, TextThatIsNotUtf8IsNotStored) {
  Prefs::SaveEncryptedString("UserName", "Snow");
  engine::LogCapture log;
  Prefs::SaveEncryptedString("UserName", "Sn\xFFw");
  Prefs::SaveEncryptedString("Gr\xC3", "x");
  EXPECT_TRUE(LogMentions(log, "not UTF-8"));
  Restart();
  EXPECT_EQ(Prefs::LoadEncryptedString("UserName", "none"), "Snow");
  EXPECT_EQ(PlayerPrefs::Keys().size(), 1u);
}

TEST_F(PrefsTest, LoadAndSaveStoresTheResult) {
  EXPECT_EQ(Prefs::LoadAndSaveEncryptedInt("count", 5), 5);
  EXPECT_TRUE(Prefs::HasEncryptedKey("count"));
  EXPECT_TRUE(std::filesystem::exists(PrefsFile())) << "the Save form flushes";
  EXPECT_EQ(Prefs::LoadAndSaveEncryptedInt("count", 9), 5);
  EXPECT_TRUE(Prefs::LoadAndSaveEncryptedBool("Vibration", true));
  EXPECT_EQ(Prefs::LoadAndSaveEncryptedFloat("vol", 0.5f), 0.5f);
  EXPECT_EQ(Prefs::LoadAndSaveEncryptedString("name", ""), "");
  EXPECT_FALSE(Prefs::HasEncryptedKey("name")) << "an empty result is not stored";
  EXPECT_EQ(Prefs::LoadAndSaveEncryptedString("name2", "x"), "x");
  EXPECT_TRUE(Prefs::HasEncryptedKey("name2"));

  Prefs::DeleteEncryptedKey("count");
  EXPECT_FALSE(Prefs::HasEncryptedKey("count"));
  Prefs::DeleteAll();
  EXPECT_TRUE(Prefs::HasEncryptedKey("Vibration")) << "DeleteAll does nothing";
  Restart();
  EXPECT_TRUE(Prefs::HasEncryptedKey("Vibration"));
}

TEST_F(PrefsTest, RecordsRoundTripAndDamagedOnesReadAsNone) {
  SkinData data{{"Character/Snow"}, {"Character/Snow", "Ball/Red"}};
  Prefs::SaveEncryptedObject("SkinDataKey", data);
  auto back = Prefs::LoadEncryptedObject<SkinData>("SkinDataKey");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Used, data.Used);
  EXPECT_FALSE(Prefs::LoadEncryptedObject<SkinData>("absent"));

  Prefs::SetEncryptedString("notJson", "{\"Selected\":");
  engine::LogCapture log;
  EXPECT_FALSE(Prefs::LoadEncryptedObject<SkinData>("notJson"));
  EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(PrefsTest, AValueThatNoLongerDeciphersReadsAsTheDefault) {
  EncryptHelper other("another password", "another salt");
  const auto& enc = Prefs::enc();
  const std::string name = enc.EncryptString("RateData");
  const std::string values[] = {"not base64!", "AAAA", other.EncryptString("1"),
                                enc.EncryptString("0123456789abcdef").substr(0, 24)};
  for (const auto& value : values) {
    PlayerPrefs::SetString(name, value);
    engine::LogCapture log;
    EXPECT_EQ(Prefs::LoadEncryptedInt("RateData", 42), 42) << value;
    EXPECT_EQ(Prefs::LoadEncryptedString("RateData", "d"), "d") << value;
    EXPECT_TRUE(log.Contains("Fail to decrypt preference for key:RateData")) << value;
    EXPECT_EQ(PlayerPrefs::GetString(name), value) << "left as it is until it is written again";
  }
}

// One value that does not read must not cost the player its old content: before the first save
// of the run that replaces such a value, the whole file is kept aside, once a run; a save that
// leaves the bad value alone keeps nothing.
TEST_F(PrefsTest, TheFileIsKeptAsideBeforeAValueThatDidNotReadIsReplaced) {
  const auto& enc = Prefs::enc();  // for the cases only: a restart makes the cipher again
  struct Case {
    const char* what;
    std::string stored;               // the enciphered value under "TotalGames"
    std::function<void()> read;       // the reader that meets it
  };
  const Case cases[] = {
      {"does not decipher", "AAAA", [] { EXPECT_EQ(Prefs::LoadAndSaveEncryptedInt("TotalGames", 2), 2); }},
      {"not an integer", enc.EncryptString("sixty"), [] { EXPECT_EQ(Prefs::LoadAndSaveEncryptedInt("TotalGames", 2), 2); }},
      {"not a boolean", enc.EncryptString("yes"), [] { EXPECT_FALSE(Prefs::LoadAndSaveEncryptedBool("TotalGames", false)); }},
      {"not a record", enc.EncryptString("{\"Selected\":3}"), [] {
         EXPECT_FALSE(Prefs::LoadEncryptedObject<SkinData>("TotalGames"));
         Prefs::SaveEncryptedObject("TotalGames", SkinData{});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    Prefs::SetEncryptedInt("VibrateOn", 1);
    PlayerPrefs::SetString(Prefs::enc().EncryptString("TotalGames"), c.stored);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadFile(PrefsFile());
    Restart();
    engine::LogCapture log;
    EXPECT_EQ(Prefs::LoadEncryptedInt("VibrateOn", 0), 1);
    Prefs::SaveEncryptedInt("VibrateOn", 0);
    EXPECT_EQ(DamagedCopiesIn(DataDir()), std::vector<std::filesystem::path>{}) << "the bad value is not replaced yet";
    c.read();
    auto copies = DamagedCopiesIn(DataDir());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].filename().string().rfind("prefs.json.damaged-", 0), 0u) << copies[0];
    EXPECT_NE(ReadFile(copies[0]).find(c.stored), std::string::npos) << "the copy holds the old value";
    EXPECT_NE(ReadFile(PrefsFile()), before) << "the save went through";
    Prefs::SaveEncryptedInt("TotalGames", 3);
    EXPECT_EQ(DamagedCopiesIn(DataDir()).size(), 1u) << "once a run";
  }
}

TEST_F(PrefsTest, ResourceBytesComeFromTheReducedPath) {
  PackagedResources resources(DataDir() / "res");
  WriteFile(DataDir() / "res" / "Settings" / "Skin.json", R"({"Selected":["a"],"Used":[]})");
  auto bytes = BaseIOHelper::Resources::LoadBytes("Settings/Skin.bytes");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), R"({"Selected":["a"],"Used":[]})");
  auto record = BaseIOHelper::Resources::LoadBytes<SkinData>("Settings/Skin");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Selected, std::vector<std::string>{"a"});
  EXPECT_FALSE(BaseIOHelper::Resources::LoadBytes("Settings/Missing"));
}

TEST_F(PrefsTest, CipherPasswordsAreSettingsWithTheShippedDefaults) {
  EXPECT_EQ(ObjDataStore::Default()->Cipher().Pass(), "52-gT'RaWqu#zx4mJ3L");
  EXPECT_EQ(Prefs::enc().Pass(), "Td4NcYq8MxLp2GvBz7WsKe5J");
  EXPECT_EQ(Prefs::enc().Salt(), "Kq7WmZt2LbX9vNc4RjH6sDfG");

  PackagedResources resources(DataDir() / "res");
  WriteFile(DataDir() / "res" / "Settings" / "DataStoreCipherSettings.json",
            R"({"prefsPassword":"another product","objectStorePassword":7})");
  Restart();
  engine::LogCapture log;
  EXPECT_EQ(Prefs::enc().Pass(), "another product");
  EXPECT_EQ(Prefs::enc().Salt(), "Kq7WmZt2LbX9vNc4RjH6sDfG");
  EXPECT_EQ(ObjDataStore::Default()->Cipher().Pass(), "52-gT'RaWqu#zx4mJ3L") << "a value of the wrong kind is ignored";
  EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace

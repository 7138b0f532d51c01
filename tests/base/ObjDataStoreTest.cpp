#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DataStoreFixture.h"
#include "base/datastore/DSLogLevel.h"
#include "base/datastore/EncryptHelper.h"
#include "base/datastore/KVDataStore.h"
#include "base/datastore/ObjDataStore.h"
#include "base/datastore/ObjStoreable.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/ReadFailures.h"
#include "engine/platform/SaveFailures.h"

namespace persist_test {
struct Named {
  int value = 1;
  static constexpr auto SerializedFields() { return std::tuple{QelBase::DataStore::Field("value", &Named::value)}; }
};
}  // namespace persist_test

namespace {

using namespace QelBase::DataStore;
using testing_support::DataStoreFixture;

struct Score {
  int playCount = 0;
  std::string label;
  float ratio = 0;
  static constexpr auto SerializedFields() {
    return std::tuple{Field("playCount", &Score::playCount), Field("label", &Score::label), Field("ratio", &Score::ratio)};
  }
};

struct Profile : StoreableRecord<Profile> {
  int level = 0;
  static constexpr auto SerializedFields() { return std::tuple{Field("level", &Profile::level)}; }
};

class ObjDataStoreTest : public DataStoreFixture {
 protected:
  std::shared_ptr<ObjDataStore> store = ObjDataStore::Default();

  std::string Decipher(const std::string& fileText) {
    EncryptHelper independent("52-gT'RaWqu#zx4mJ3L", "ObjDataStore");
    return independent.DecryptString(fileText);
  }
};

TEST_F(ObjDataStoreTest, SavesEncipheredCompactJsonAndReadsItBack) {
  Score score{3, "first", 0.5f};
  ASSERT_TRUE(store->Save("score", score));
  std::string file = ReadFile(StoreFile("score"));
  EXPECT_EQ(Decipher(file), R"({"playCount":3,"label":"first","ratio":0.5})");
  EXPECT_EQ(file.find('\n'), std::string::npos);

  ASSERT_TRUE(store->Save("score", score));
  EXPECT_EQ(ReadFile(StoreFile("score")), file) << "fixed key and vector: same record, same bytes";

  Score back{9, "kept", 2};
  EXPECT_TRUE(store->Overwrite("score", back));
  EXPECT_EQ(back.playCount, 3);
  EXPECT_EQ(back.label, "first");
  EXPECT_EQ(back.ratio, 0.5f);

  auto loaded = store->Load<Score>("score");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->label, "first");
}

TEST_F(ObjDataStoreTest, MissingFileReadsNothingAndSaysSoOnlyWhenVerbose) {
  engine::LogCapture log;
  Score score{1, "unchanged", 0};
  EXPECT_FALSE(store->Overwrite("absent", score));
  EXPECT_FALSE(store->Load<Score>("absent"));
  EXPECT_FALSE(store->Remove("absent"));
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(score.label, "unchanged");

  DSLogLevel::LogLevel = LogLevel::Vorbose;
  store->Overwrite("absent", score);
  store->Load<Score>("absent");
  EXPECT_TRUE(log.Contains("ObjKey:absent not found"));
  EXPECT_TRUE(log.Contains("Key:absent not found"));
}

// A file that is there but does not read is reported and moved aside, byte for byte, before
// anything can save over it; the reader then sees no file.
TEST_F(ObjDataStoreTest, DamagedFilesAreReportedAndKeptAside) {
  EncryptHelper cipher("52-gT'RaWqu#zx4mJ3L", "ObjDataStore");
  EncryptHelper otherKey("52-gT'RaWqu#zx4mJ3L", "OtherStore");
  Score good{1, "x", 0};
  store->Save("good", good);
  std::string valid = ReadFile(StoreFile("good"));
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"plain JSON", R"({"playCount":1,"label":"x","ratio":0})"},
      {"empty", ""},
      {"truncated", valid.substr(0, valid.size() - 6)},
      {"cut to a block", valid.substr(0, 24)},
      {"other key", otherKey.EncryptString(R"({"playCount":1})")},
      {"not JSON inside", cipher.EncryptString("hello")},
      {"JSON array inside", cipher.EncryptString("[1,2]")},
      {"wrong member type", cipher.EncryptString(R"({"playCount":"one"})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(StoreFile("bad"), c.content);
    engine::LogCapture log;
    Score score{7, "before", 1};
    EXPECT_FALSE(store->Overwrite("bad", score));
    EXPECT_EQ(score.playCount, 7);
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[0].text, "FFail to parse json for key:bad");
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.level, engine::LogLevel::Warning);
    EXPECT_FALSE(std::filesystem::exists(StoreFile("bad")));
    auto copies = DamagedCopiesIn(StoreDir());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(LogMentions(log, "is kept as " + copies[0].filename().string()));
    EXPECT_EQ(ReadFile(copies[0]), c.content) << "the copy is the damaged file, unchanged";
    EXPECT_EQ(copies[0].filename().string().rfind("bad.damaged-", 0), 0u) << copies[0];
    std::filesystem::remove(copies[0]);

    WriteFile(StoreFile("bad"), c.content);
    log.Clear();
    EXPECT_FALSE(store->Load<Score>("bad"));
    EXPECT_TRUE(log.Contains("Fail to parse json for key:bad"));
    ASSERT_EQ(DamagedCopiesIn(StoreDir()).size(), 1u);
    std::filesystem::remove(DamagedCopiesIn(StoreDir())[0]);
  }
  EXPECT_EQ(ReadFile(StoreFile("good")), valid) << "a file that reads stays where it is";
}

// A store file that is there but cannot be read says nothing about its content: the career in
// it must survive the run. It is neither moved aside nor saved over (the store's saves fail and
// count as unsaved), the failure is reported, and the next run that can read it finds it whole.
TEST_F(ObjDataStoreTest, AFileThatCannotBeReadIsNeitherMovedAsideNorSavedOver) {
  using Step = engine::FileIO::ReadStep;
  struct Case {
    const char* what;
    Step step;
    int error;           // injected at `step`, or 0
    const char* planted;  // "link" or "directory" where the file should be, or null
  };
  const Case cases[] = {
      {"I/O error at the open", Step::Open, EIO, nullptr},
      {"I/O error while reading", Step::Read, EIO, nullptr},
      {"a read cut short", Step::Read, engine::FileIO::kEndOfFile, nullptr},
      {"no permission", Step::Open, EACCES, nullptr},
      {"a link to another file", Step::Open, 0, "link"},
      {"a directory", Step::Open, 0, "directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    std::filesystem::remove_all(StoreDir());
    const auto file = StoreFile("Career");
    const auto elsewhere = DataDir() / "elsewhere";
    KVDataStore::Get("Career")->Set<int>("exp", 5204);
    std::string before = ReadFile(file);
    if (c.planted) {
      std::filesystem::rename(file, elsewhere);
      if (std::string(c.planted) == "link") {
        std::filesystem::create_symlink(elsewhere, file);
      } else {
        std::filesystem::create_directory(file);
      }
      before = ReadFile(elsewhere);
    }
    Restart();
    engine::FileIO::SetReadFaultHookForTests([&](Step step, const std::filesystem::path& path) {
      return step == c.step && path == file ? c.error : 0;
    });
    std::vector<engine::ReadFailures::Failure> unread;
    const int listening = engine::ReadFailures::Listen([&](const auto& f) { unread.push_back(f); });
    engine::LogCapture log;
    auto career = KVDataStore::Get("Career");
    engine::ReadFailures::Unlisten(listening);
    engine::FileIO::SetReadFaultHookForTests(nullptr);
    ASSERT_EQ(unread.size(), 1u);
    EXPECT_EQ(unread[0].what, "ObjDataStore/Career");
    if (c.error > 0) {
      EXPECT_NE(unread[0].error.find(std::strerror(c.error)), std::string::npos) << unread[0].error;
    }
    EXPECT_TRUE(LogMentions(log, "could not be read")) << "the player is told";
    EXPECT_EQ(career->GetInt("exp", 15), 15) << "this run starts from the defaults";

    career->Set<int>("exp", 16);
    career->Set<int>("exp", 17);
    EXPECT_FALSE(career->Save());
    EXPECT_EQ(engine::SaveFailures::Unsaved(), std::vector<std::string>{"ObjDataStore/Career"});
    EXPECT_FALSE(engine::SaveFailures::RetryPending()) << "not even the program's end saves over it";
    EXPECT_EQ(DamagedCopiesIn(StoreDir()), std::vector<std::filesystem::path>{});
    EXPECT_EQ(ReadFile(c.planted ? elsewhere : file), before);
    if (c.planted && std::string(c.planted) == "link") {
      EXPECT_TRUE(std::filesystem::is_symlink(file));
    }

    if (c.planted) {
      std::filesystem::remove(file);
      std::filesystem::rename(elsewhere, file);
    }
    Restart();
    EXPECT_EQ(KVDataStore::Get("Career")->GetInt("exp", 15), 5204) << "the next run reads the career whole";
  }
}

// Damaged copies of one file made within the same second keep every copy.
TEST_F(ObjDataStoreTest, RepeatedDamageKeepsEveryCopy) {
  for (const char* content : {"first", "second", "third"}) {
    WriteFile(StoreFile("again"), content);
    Score score;
    engine::LogCapture log;
    EXPECT_FALSE(store->Overwrite("again", score));
  }
  std::vector<std::string> kept;
  for (const auto& copy : DamagedCopiesIn(StoreDir())) kept.push_back(ReadFile(copy));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(ObjDataStoreTest, PlainStoreWritesJsonThatAnEncipheringStoreCannotRead) {
  auto plain = std::make_shared<ObjDataStore>("PlainStore");
  plain->SetEncryptData(false);
  Score score{2, "p", 0};
  plain->Save("s", score);
  EXPECT_EQ(ReadFile(DataDir() / "PlainStore" / "s"), R"({"playCount":2,"label":"p","ratio":0.0})");
  plain->SetEncryptData(true);
  engine::LogCapture log;
  EXPECT_FALSE(plain->Overwrite("s", score));
  EXPECT_TRUE(log.Contains("FFail to parse json for key:s"));
}

TEST_F(ObjDataStoreTest, RecordsSavedByTypeUseTheDottedFullName) {
  persist_test::Named named;
  store->Save(named);
  EXPECT_TRUE(std::filesystem::exists(StoreFile("persist_test.Named")));
  EXPECT_TRUE(store->Load<persist_test::Named>());
  Profile profile;
  profile.level = 12;
  ASSERT_TRUE(profile.Save());
  EXPECT_TRUE(std::filesystem::exists(StoreFile("QelBase.DataStore.ObjStoreable")));
  Profile other;
  EXPECT_TRUE(other.Load());
  EXPECT_EQ(other.level, 12);
  EXPECT_TRUE(store->Remove<ObjStoreable>());
  EXPECT_FALSE(std::filesystem::exists(StoreFile("QelBase.DataStore.ObjStoreable")));
}

TEST_F(ObjDataStoreTest, RemoveAllRecreatesAnEmptyDirectory) {
  engine::LogCapture log;
  EXPECT_TRUE(store->RemoveAll()) << "a never-made directory is made first, then cleared";
  EXPECT_TRUE(log.Contains("Noww remove all object  " + StoreDir().string()));
  Score score;
  store->Save("a", score);
  store->Save("b", score);
  EXPECT_TRUE(store->RemoveAll());
  EXPECT_TRUE(std::filesystem::is_directory(StoreDir()));
  EXPECT_TRUE(std::filesystem::is_empty(StoreDir()));
}

TEST_F(ObjDataStoreTest, KeysThatAreNotPlainFileNamesAreRefused) {
  Score score;
  engine::LogCapture log;
  for (const char* key : {"", ".", "..", "../escape", "a/b"}) {
    EXPECT_FALSE(store->Save(key, score)) << key;
    EXPECT_FALSE(store->Overwrite(key, score)) << key;
  }
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "escape"));
  EXPECT_THROW(ObjDataStore("short"), std::invalid_argument) << "the directory name is the salt";
}

// A save that fails part-way (no space, no way to make the temporary file, a failed rename)
// must leave the previous file exactly as it was and no temporary behind. Tests run as root, so
// permissions cannot make the directory unwritable; each case makes one step of the write fail.
TEST_F(ObjDataStoreTest, AnInterruptedSaveLeavesTheOldFile) {
  using Step = engine::FileIO::WriteStep;
  struct Case {
    const char* what;
    Step step;
    int error;
  };
  const Case cases[] = {
      {"temporary file cannot be created", Step::Create, EACCES},
      {"disk full while writing", Step::Write, ENOSPC},
      {"disk full when flushed", Step::Flush, ENOSPC},
      {"rename refused", Step::Rename, EIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::RunState::Reset();
    auto kvs = KVDataStore::Get("Interrupted");
    kvs->Set<int>("coins", 10);
    const auto file = StoreFile("Interrupted");
    const std::string before = ReadFile(file);

    engine::FileIO::SetFaultHookForTests(
        [&](Step step, const std::filesystem::path&, const std::filesystem::path&) { return step == c.step ? c.error : 0; });
    engine::LogCapture log;
    std::vector<engine::SaveFailures::Failure> reported;
    const int listening = engine::SaveFailures::Listen([&](const auto& f) { reported.push_back(f); });
    kvs->Set<int>("coins", 11);
    engine::SaveFailures::Unlisten(listening);
    ASSERT_EQ(reported.size(), 1u) << "the game carries on, and a listener hears of it";
    EXPECT_EQ(reported[0].what, "ObjDataStore/Interrupted");
    EXPECT_NE(reported[0].error.find(std::strerror(c.error)), std::string::npos) << reported[0].error;
    EXPECT_TRUE(log.Contains("Fail to save key:Interrupted"));
    EXPECT_TRUE(LogMentions(log, std::strerror(c.error))) << "the cause is named";
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(TemporariesIn(StoreDir()), std::vector<std::string>{});
    EXPECT_TRUE(kvs->IsDirty()) << "the next save must write again";
    EXPECT_EQ(kvs->Get<int>("coins"), 11);

    engine::FileIO::SetFaultHookForTests(nullptr);
    EXPECT_TRUE(kvs->Save());
    EXPECT_FALSE(kvs->IsDirty());
    EXPECT_NE(ReadFile(file), before);
    Restart();
    EXPECT_EQ(KVDataStore::Get("Interrupted")->GetInt("coins", 0), 11);
  }
}

// The last change of a store whose save failed is not lost for want of another change: the
// store's save stays pending and goes out with the next save that reaches the disk, whatever it
// saves, or at the program's end.
TEST_F(ObjDataStoreTest, AFailedSaveIsWrittenByTheNextSaveOrAtTheEnd) {
  using Step = engine::FileIO::WriteStep;
  struct Case {
    const char* what;
    std::function<void()> next;
  };
  const Case cases[] = {
      {"another store saves", [] { KVDataStore::Get("Other")->Set<int>("n", 1); }},
      {"the preferences flush", [] {
         engine::PlayerPrefs::SetInt("n", 1);
         EXPECT_TRUE(engine::PlayerPrefs::Save());
       }},
      {"the program ends", [] { EXPECT_TRUE(engine::SaveFailures::RetryPending()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    auto coins = KVDataStore::Get("Coins");
    coins->Set<int>("coins", 10);
    bool full = true;
    engine::FileIO::SetFaultHookForTests([&](Step step, const std::filesystem::path&, const std::filesystem::path& target) {
      return full && step == Step::Write && target.filename() == "Coins" ? ENOSPC : 0;
    });
    engine::LogCapture log;
    int failures = 0;
    const int listening = engine::SaveFailures::Listen([&](const auto&) { ++failures; });
    coins->Set<int>("coins", 11);
    coins->Set<int>("gems", 2);
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(engine::SaveFailures::Unsaved(), std::vector<std::string>{"ObjDataStore/Coins"});

    full = false;
    c.next();
    engine::SaveFailures::Unlisten(listening);
    engine::FileIO::SetFaultHookForTests(nullptr);
    EXPECT_EQ(failures, 2) << "the retry went through";
    EXPECT_FALSE(coins->IsDirty());
    EXPECT_EQ(engine::SaveFailures::Unsaved(), std::vector<std::string>{});
    Restart();
    EXPECT_EQ(KVDataStore::Get("Coins")->GetInt("coins", 0), 11);
    EXPECT_EQ(KVDataStore::Get("Coins")->GetInt("gems", 0), 2);
  }
}

// A retry on a disk that is still full fails as the first save did: reported again, the old file
// untouched, still unsaved. A save that fails is no sign that the disk takes writes again, so it
// sets off no retries of its own. A store dropped at the end of a run takes its retry with it.
TEST_F(ObjDataStoreTest, ARetryThatFailsAgainIsReportedAgain) {
  auto coins = KVDataStore::Get("Coins");
  auto other = KVDataStore::Get("Other");
  coins->Set<int>("coins", 10);
  const std::string before = ReadFile(StoreFile("Coins"));
  engine::FileIO::SetFaultHookForTests(
      [](engine::FileIO::WriteStep, const std::filesystem::path&, const std::filesystem::path&) { return ENOSPC; });
  engine::LogCapture log;
  std::vector<std::string> reported;
  const int listening = engine::SaveFailures::Listen([&](const auto& f) { reported.push_back(f.what); });
  coins->Set<int>("coins", 11);
  other->Set<int>("n", 1);
  EXPECT_EQ(reported, (std::vector<std::string>{"ObjDataStore/Coins", "ObjDataStore/Other"}));
  EXPECT_FALSE(engine::SaveFailures::RetryPending());
  EXPECT_EQ(reported.size(), 4u) << "each pending store tried once more";
  EXPECT_EQ(ReadFile(StoreFile("Coins")), before);
  EXPECT_EQ(engine::SaveFailures::Unsaved(), (std::vector<std::string>{"ObjDataStore/Coins", "ObjDataStore/Other"}));

  coins.reset();
  other.reset();
  Restart();  // the stores go, and with them what could not be written
  engine::FileIO::SetFaultHookForTests(nullptr);
  EXPECT_TRUE(engine::SaveFailures::RetryPending());
  EXPECT_EQ(reported.size(), 4u);
  engine::SaveFailures::Unlisten(listening);
  EXPECT_EQ(KVDataStore::Get("Coins")->GetInt("coins", 0), 10);
}

// Keys changed together go to disk together: a retry set off by another store's save in the
// middle of a pending store's multi-key scope leaves that store to the scope's own save.
TEST_F(ObjDataStoreTest, ARetryWaitsForTheEndOfAMultiKeyScope) {
  auto pair = KVDataStore::Get("Pair");
  bool full = true;
  engine::FileIO::SetFaultHookForTests([&](engine::FileIO::WriteStep, const std::filesystem::path&,
                                           const std::filesystem::path& target) {
    return full && target.filename() == "Pair" ? ENOSPC : 0;
  });
  engine::LogCapture log;
  pair->Set<int>("a", 1);
  full = false;
  pair->SetMultiKeysScope([&] {
    pair->Set<int>("a", 2);
    KVDataStore::Get("Other")->Set<int>("n", 1);
    EXPECT_FALSE(std::filesystem::exists(StoreFile("Pair"))) << "half of the scope written";
    pair->Set<int>("b", 2);
  });
  engine::FileIO::SetFaultHookForTests(nullptr);
  EXPECT_EQ(engine::SaveFailures::Unsaved(), std::vector<std::string>{});
  pair.reset();
  Restart();
  EXPECT_EQ(KVDataStore::Get("Pair")->GetInt("a", 0), 2);
  EXPECT_EQ(KVDataStore::Get("Pair")->GetInt("b", 0), 2);
}

// Two writers of one file (two programs on one directory, despite the lock) each write through
// a temporary of their own: a save that starts while another is between its flush and its
// rename neither takes the other's temporary away nor is taken away itself.
TEST_F(ObjDataStoreTest, TwoWritersOfOneFileUseTheirOwnTemporaries) {
  using Step = engine::FileIO::WriteStep;
  const auto file = StoreFile("Shared");
  Score first, second;
  first.label = "first";
  second.label = "second";
  std::vector<std::filesystem::path> temporaries;
  bool inner = false, innerSaved = false;
  engine::FileIO::SetFaultHookForTests([&](Step step, const std::filesystem::path& temp, const std::filesystem::path&) {
    if (step != Step::Rename) return 0;
    temporaries.push_back(temp);
    if (!inner) {
      inner = true;
      innerSaved = store->Save("Shared", second);  // the other writer, all the way through
    }
    return 0;
  });
  EXPECT_TRUE(store->Save("Shared", first));
  EXPECT_TRUE(innerSaved);
  ASSERT_EQ(temporaries.size(), 2u);
  EXPECT_NE(temporaries[0], temporaries[1]);
  for (const auto& temp : temporaries) {
    EXPECT_EQ(temp.parent_path(), StoreDir()) << "beside the file, so the rename stays on one file system";
    EXPECT_TRUE(engine::FileIO::IsTemporaryName(temp.filename().string(), "Shared")) << temp;
  }
  Score read;
  ASSERT_TRUE(store->Overwrite("Shared", read));
  EXPECT_EQ(read.label, "first") << "the last rename wins, whole";
  EXPECT_EQ(TemporariesIn(StoreDir()), std::vector<std::string>{});
}

// A program killed between making a temporary and renaming it leaves the temporary behind.
// The next holder of the directory's lock clears those of the stores and the preferences, and
// nothing else; without the lock (another writer may be mid-write) nothing is cleared.
TEST_F(ObjDataStoreTest, TheNextHolderOfTheLockClearsLeftoverTemporaries) {
  const std::vector<std::filesystem::path> leftovers = {StoreFile("QelInitKVS.a1B2c3.tmp"), StoreFile("QelInitKVS.tmp"),
                                                        DataDir() / "prefs.json.Zz9Yy8.tmp"};
  const std::vector<std::filesystem::path> kept = {DataDir() / "notes.tmp", DataDir() / "prefs.json.damaged-20261223T201500Z",
                                                   StoreFile("QelInitKVS")};
  auto plant = [&] {
    for (const auto& file : leftovers) WriteFile(file, "half");
    for (const auto& file : kept) WriteFile(file, "mine");
  };
  auto touchStores = [&] {
    KVDataStore::Get("Other")->GetInt("x", 0);
    engine::PlayerPrefs::HasKey("x");
  };
  plant();
  touchStores();
  for (const auto& file : leftovers) EXPECT_TRUE(std::filesystem::exists(file)) << "no lock, no sweep: " << file;

  Restart();
  auto lock = engine::DataDirLock::Acquire(DataDir());
  ASSERT_NE(lock, nullptr);
  touchStores();
  for (const auto& file : leftovers) EXPECT_FALSE(std::filesystem::exists(file)) << file;
  for (const auto& file : kept) EXPECT_EQ(ReadFile(file), "mine") << file;
}

TEST_F(ObjDataStoreTest, ASaveIntoAVanishedDirectoryFailsWithoutACrash) {
  auto kvs = KVDataStore::Get("Gone");
  kvs->Set<int>("a", 1);
  std::filesystem::remove_all(StoreDir());
  engine::LogCapture log;
  kvs->Set<int>("a", 2);
  EXPECT_TRUE(log.Contains("Fail to save key:Gone"));
  EXPECT_TRUE(kvs->IsDirty());
}

// Mutated store files must never crash the reader: each either loads or is refused, and a
// refused one leaves the store's contents as they were.
TEST_F(ObjDataStoreTest, MutatedStoreFilesNeverCrashTheReader) {
  auto kvs = KVDataStore::Get("Fuzz");
  kvs->SetMultiKeysScope([&] {
    for (int i = 0; i < 20; ++i) kvs->Set<int>("key" + std::to_string(i), i * 7);
    kvs->Set<std::string>("text", "Gr\xC3\xBC\xC3\x9F" "e \"x\"");
  });
  const std::string valid = ReadFile(StoreFile("Fuzz"));
  EncryptHelper cipher("52-gT'RaWqu#zx4mJ3L", "ObjDataStore");
  const std::string json = cipher.DecryptString(valid);
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= \n\"{}[],:\\";

  std::mt19937 random(2024);
  engine::LogCapture log;
  int loaded = 0;
  for (int round = 0; round < 3000; ++round) {
    // Half the rounds damage the file's text; the other half damage the JSON and encipher it,
    // which reaches the parser and the record reader rather than stopping at the cipher.
    bool damageJson = round % 2 == 1;
    std::string text = damageJson ? json : valid;
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      std::size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text[at] = alphabet[random() % alphabet.size()]; break;
        case 1: text.erase(at, 1 + random() % 8); break;
        case 2: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
        case 3: text.resize(at); break;
      }
    }
    // A refused file is moved aside; only the reader is under test here.
    for (const auto& copy : DamagedCopiesIn(StoreDir())) std::filesystem::remove(copy);
    WriteFile(StoreFile("FuzzCase"), damageJson ? cipher.EncryptString(text) : text);
    KVDataStore target;
    target.Set<int>("sentinel", 1);
    bool ok = ObjDataStore::Default()->Overwrite("FuzzCase", target);
    if (ok) {
      ++loaded;
    } else {
      EXPECT_TRUE(target.HasKey("sentinel")) << "a refused file leaves the contents";
    }
    log.Clear();
  }
  EXPECT_GT(loaded, 0);
}

// Where saves reach lasting storage only through a copy after the write (the browser's
// IndexedDB), a copy that fails fails the save: the store stays pending, and the next save
// that is kept clears it.
TEST_F(ObjDataStoreTest, ASaveCountsOnlyOnceKept) {
  auto kvs = KVDataStore::Get("Kept");
  std::vector<std::filesystem::path> copied;
  int failure = EIO;
  engine::FileIO::SetPersistHook([&](const std::filesystem::path& target) {
    copied.push_back(target);
    return failure;
  });
  int failures = 0;
  const int listening = engine::SaveFailures::Listen([&](const auto& f) {
    ++failures;
    EXPECT_NE(f.error.find(std::strerror(EIO)), std::string::npos) << f.error;
  });
  kvs->Set<int>("coins", 3);
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(kvs->IsDirty());
  failure = 0;
  kvs->Set<int>("coins", 4);
  engine::SaveFailures::Unlisten(listening);
  engine::FileIO::SetPersistHook(nullptr);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(kvs->IsDirty());
  EXPECT_EQ(copied, (std::vector<std::filesystem::path>{StoreFile("Kept"), StoreFile("Kept")}));
}

}  // namespace

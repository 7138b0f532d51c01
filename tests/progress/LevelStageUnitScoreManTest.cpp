#include "progress/LevelStageUnitScoreMan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/datastore/KVDataStore.h"
#include "engine/core/Log.h"
#include "progress/PlayerDataManager.h"
#include "progress/ProgressFixture.h"
#include "progress/ScoreManagerAll.h"

namespace {

using QelBase::DataStore::KVDataStore;
using QelBase::StageSystem::LevelStageUnitScoreMan;
using QelBase::StageSystem::ScoreDataUnit;
using QelBase::StageSystem::ScoreManagerAll;
using QelBase::UCenter::PlayerDataManager;

class LevelStageUnitScoreManTest : public progress_tests::ProgressFixture {
 protected:
  static LevelStageUnitScoreMan& Normal() { return LevelStageUnitScoreMan::Default(); }
  static std::string StoredRecord(const std::string& store, const std::string& key) {
    return KVDataStore::Get(store)->GetString(key, "<absent>");
  }
  // A record with one earlier clear of score 5.
  static void ClearedOnceWithFive() { Normal().Success(0, 5, 0); }
};

TEST_F(LevelStageUnitScoreManTest, FirstClearOnAnEmptyStoreIsRecordedButNotANewBest) {
  EXPECT_FALSE(Normal().Success(0, 5, 0));
  EXPECT_EQ(StoredRecord("Normal.Normal.Til0", "0"),
            R"({"playCount":1,"clearCount":1,"lastScore":5,"lastContinueCount":0,"totalScore":5,)"
            R"("totalContinueCount":0,"bestScore":5,"isStartStageCalled":false})");
  EXPECT_EQ(Normal().LastPlayStageID(), 0);
  EXPECT_EQ(Normal().LastClearStageID(), 0);
  EXPECT_EQ(Normal().MaxClearStageID(), 0);
  EXPECT_EQ(StoredRecord("Normal.MetaData", "LastClearStageID"), "0");
  EXPECT_EQ(StoredRecord("Normal.MetaData", "MaxClearStageID"), "<absent>");
}

struct ClearCase {
  std::int64_t score;
  bool newBest;
  std::int64_t best;
};

TEST_F(LevelStageUnitScoreManTest, AStartedClearCountsOnePlayAndComparesWithTheBest) {
  for (const ClearCase& c : std::vector<ClearCase>{{3, false, 5}, {5, false, 5}, {6, true, 6}}) {
    KVDataStore::Get("Normal.Normal.Til0")->RemoveAll();
    ClearedOnceWithFive();
    Normal().StartStage(0);
    EXPECT_TRUE(Normal().GetScoreSet(0)->isStartStageCalled);
    EXPECT_EQ(Normal().Success(0, c.score, 1), c.newBest) << c.score;
    ScoreDataUnit record = *Normal().GetScoreSet(0);
    EXPECT_EQ(record.playCount, 2) << c.score;
    EXPECT_EQ(record.clearCount, 2);
    EXPECT_EQ(record.totalScore, 5 + c.score);
    EXPECT_EQ(record.lastScore, c.score);
    EXPECT_EQ(record.lastContinueCount, 1);
    EXPECT_EQ(record.totalContinueCount, 1);
    EXPECT_EQ(record.bestScore, c.best);
    EXPECT_FALSE(record.isStartStageCalled);
    EXPECT_DOUBLE_EQ(record.AverageScore(), (5.0 + static_cast<double>(c.score)) / 2);
  }
}

TEST_F(LevelStageUnitScoreManTest, PlaysAreCountedOnceEachWhetherStartedOrNot) {
  Normal().StartStage(0);
  Normal().StartStage(0);  // the first play never ended
  EXPECT_EQ(Normal().GetScoreSet(0)->playCount, 2);
  Normal().Fail(0);
  EXPECT_EQ(Normal().GetScoreSet(0)->playCount, 2);
  EXPECT_FALSE(Normal().GetScoreSet(0)->isStartStageCalled);
  Normal().Fail(0);  // not started: counted now
  Normal().Success(0, 1, 0);
  ScoreDataUnit record = *Normal().GetScoreSet(0);
  EXPECT_EQ(record.playCount, 4);
  EXPECT_EQ(record.clearCount, 1);
}

TEST_F(LevelStageUnitScoreManTest, FailOnAnEmptyStoreMakesARecordOfOnePlay) {
  Normal().Fail(3);
  EXPECT_EQ(*Normal().GetScoreSet(3), (ScoreDataUnit{.playCount = 1}));
  EXPECT_EQ(Normal().LastPlayStageID(), 3);
  EXPECT_TRUE(std::isinf(Normal().GetScoreSet(3)->AverageScore()) ||
              std::isnan(Normal().GetScoreSet(3)->AverageScore()));
  EXPECT_TRUE(std::isnan(ScoreDataUnit{}.AverageScore()));
  EXPECT_TRUE(std::isinf(ScoreDataUnit{.totalScore = 4}.AverageScore()));
}

TEST_F(LevelStageUnitScoreManTest, HigherStagesMoveTheClearedIdentifiers) {
  Normal().Success(12, 1, 0);
  Normal().Success(4, 1, 0);
  EXPECT_EQ(Normal().LastClearStageID(), 4);
  EXPECT_EQ(Normal().MaxClearStageID(), 12);
  Normal().Fail(30);
  EXPECT_EQ(Normal().LastPlayStageID(), 30);
  EXPECT_EQ(Normal().LastClearStageID(), 4);
}

TEST_F(LevelStageUnitScoreManTest, LowerIsBetterRule) {
  auto timed = ScoreManagerAll::CreateLowerIsBetter("Timed");
  EXPECT_EQ(timed->Name(), "Timed");
  timed->StartStage(0);
  // A started stage has a best of 0 before any clear; the first clear must still set it.
  EXPECT_FALSE(timed->Success(0, 40, 0));
  EXPECT_EQ(timed->GetBestScore(0, -1), 40);
  EXPECT_TRUE(timed->Success(0, 35, 0));
  EXPECT_FALSE(timed->Success(0, 50, 0));
  EXPECT_EQ(timed->GetBestScore(0, -1), 35);
  EXPECT_NE(StoredRecord("Timed.Timed.Til0", "0").find("\"bestScore\":35,"), std::string::npos);
  // Its records are apart from the default manager's.
  EXPECT_FALSE(Normal().HasScoreSet(0));
}

TEST_F(LevelStageUnitScoreManTest, AStartedStageIsNotANewBestOnItsFirstClearUnderEitherRule) {
  Normal().StartStage(0);
  EXPECT_FALSE(Normal().Success(0, -3, 0));
  EXPECT_EQ(Normal().GetBestScore(0, 99), -3);  // a score that was actually made, not the 0 of the start
}

struct BucketCase {
  int stageId;
  const char* bucket;
};

TEST_F(LevelStageUnitScoreManTest, StagesShareAStorePerHundredIdentifiersTruncatedTowardsZero) {
  for (const BucketCase& c : std::vector<BucketCase>{{0, "Normal.Til0"},
                                                     {99, "Normal.Til0"},
                                                     {100, "Normal.Til100"},
                                                     {199, "Normal.Til100"},
                                                     {-1, "Normal.Til0"},
                                                     {-99, "Normal.Til0"},
                                                     {-100, "Normal.Til-100"},
                                                     {-199, "Normal.Til-100"},
                                                     {-200, "Normal.Til-200"}}) {
    EXPECT_EQ(Normal().ToKVSKey(c.stageId), c.bucket) << c.stageId;
    EXPECT_EQ(Normal().GetStore(c.stageId), KVDataStore::Get(std::string("Normal.") + c.bucket)) << c.stageId;
  }
  EXPECT_EQ(Normal().GetStore(-42), Normal().GetStore(42));
  Normal().Success(-150, 2, 0);
  EXPECT_NE(StoredRecord("Normal.Normal.Til-100", "-150"), "<absent>");
  EXPECT_EQ(Normal().MaxClearStageID(), 0);  // -150 is not above the absent 0
}

TEST_F(LevelStageUnitScoreManTest, StageNames) {
  EXPECT_EQ(Normal().GetStageName(7), "Normal:000007");
  EXPECT_EQ(Normal().GetStageName(1234567), "Normal:1234567");
  EXPECT_EQ(Normal().GetStageName(-7), "Normal:-000007");
  EXPECT_EQ(ScoreManagerAll::CreateForHardMode()->GetStageName(0), "Hard:000000");
}

TEST_F(LevelStageUnitScoreManTest, AnUnreadableRecordReadsAsNoneAndIsReplacedByANewOne) {
  auto bucket = KVDataStore::Get("Normal.Normal.Til0");
  for (const char* operation : {"StartStage", "Fail", "Success"}) {
    bucket->Set("0", std::string("{\"playCount\":\"many\"}"));
    engine::LogCapture log;
    EXPECT_FALSE(Normal().HasScoreSet(0));
    EXPECT_FALSE(Normal().GetScoreSet(0).has_value());
    EXPECT_EQ(Normal().GetBestScore(0, -8), -8);
    bool newBest = false;
    if (std::string(operation) == "StartStage") Normal().StartStage(0);
    if (std::string(operation) == "Fail") Normal().Fail(0);
    if (std::string(operation) == "Success") newBest = Normal().Success(0, 4, 0);
    EXPECT_TRUE(log.Contains("Score record of Normal:000000 is unreadable; a new record replaces it")) << operation;
    ASSERT_TRUE(Normal().GetScoreSet(0).has_value()) << operation;
    EXPECT_EQ(Normal().GetScoreSet(0)->playCount, 1) << operation;
    EXPECT_FALSE(newBest) << operation;
  }
  EXPECT_EQ(Normal().GetBestScore(0, -8), 4);
}

TEST_F(LevelStageUnitScoreManTest, StageDataLivesBesideTheRecord) {
  Normal().SaveStageData(105, std::string("door open"));
  EXPECT_EQ(StoredRecord("Normal.Normal.Til100", "105.Data"), "door open");
  EXPECT_EQ(Normal().LoadStageData<std::string>(105), "door open");
  EXPECT_FALSE(Normal().HasScoreSet(105));
  EXPECT_TRUE(Normal().DeleteStageData(105));
  EXPECT_FALSE(Normal().LoadStageData<std::string>(105).has_value());
  EXPECT_EQ(Normal().LoadStageData<int>(105), 0);
}

TEST_F(LevelStageUnitScoreManTest, FinishedStagesAreReportedToThePlayerData) {
  Normal().StartStage(0);
  EXPECT_EQ(PlayerDataManager::Instance()->GetTotalGames(), 0);  // a start is not a game yet
  Normal().Fail(0);
  Normal().Success(0, 2, 3);
  PlayerDataManager& playerData = *PlayerDataManager::Instance();
  EXPECT_EQ(playerData.GetTotalGames(), 2);
  EXPECT_EQ(playerData.GetTotalContinues(), 3);

  // More lives at the end than at the start: the clear stands, the refusal is logged.
  engine::LogCapture log;
  bool newBest = false;
  EXPECT_NO_THROW(newBest = Normal().Success(0, 9, -1));
  EXPECT_TRUE(newBest);
  EXPECT_TRUE(log.Contains("Must greater than 0 (continue count -1 of Normal:000000)"));
  EXPECT_EQ(playerData.GetTotalGames(), 3);
  EXPECT_EQ(playerData.GetTotalContinues(), 3);
}

TEST_F(LevelStageUnitScoreManTest, RecordsWithoutCooperationAreTheDefaultRecordsUnreported) {
  auto quiet = ScoreManagerAll::CreateForNoCoorperation("Practice");
  EXPECT_EQ(quiet->Name(), "Normal");  // whatever name it is given
  EXPECT_FALSE(quiet->CoorperateWithUserDataManager());
  EXPECT_FALSE(quiet->CoorperateWithAnalyticsManager());
  quiet->Fail(0);
  quiet->Success(0, 2, 1);
  EXPECT_EQ(PlayerDataManager::Instance()->GetTotalGames(), 0);
  EXPECT_EQ(quiet->GetScoreSet(0)->clearCount, 1);
  ASSERT_TRUE(Normal().HasScoreSet(0));  // the same stores as the default manager's
  EXPECT_EQ(Normal().GetScoreSet(0)->clearCount, 1);
  EXPECT_TRUE(Normal().CoorperateWithUserDataManager());
  EXPECT_EQ(ScoreManagerAll::CreateForEasyMode()->Name(), "Easy");
}

TEST_F(LevelStageUnitScoreManTest, RecordsReadBackAfterARestart) {
  Normal().StartStage(0);
  Normal().Success(0, 6, 1);
  Normal().Success(150, 2, 0);
  PlayerDataManager::Instance()->RegisterParameter("x", 3, QelBase::UCenter::BestIs::Highest);
  Restart();
  ScoreDataUnit record = *Normal().GetScoreSet(0);
  EXPECT_EQ(record.playCount, 1);
  EXPECT_EQ(record.bestScore, 6);
  EXPECT_EQ(Normal().GetBestScore(150, 0), 2);
  EXPECT_EQ(Normal().LastClearStageID(), 150);
  EXPECT_EQ(Normal().MaxClearStageID(), 150);
  EXPECT_EQ(PlayerDataManager::Instance()->GetTotalGames(), 2);
  EXPECT_EQ(PlayerDataManager::Instance()->GetTotalContinues(), 1);
  EXPECT_EQ(PlayerDataManager::Instance()->GetBestValue("x"), 3);
}

}  // namespace

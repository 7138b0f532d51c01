#include "match/HoltPlayManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "match/MatchFixture.h"

namespace {

using namespace match_testing;

TEST_F(MatchFixture, EveryMatchingShufflesTheWholeNameTable) {
  Build(9);
  Frames(2);
  std::vector<std::string> sorted = content::RivalNames();
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ(sorted.size(), 126u);
  EXPECT_EQ(std::count(sorted.begin(), sorted.end(), "Mustard"), 2);
  std::vector<std::string> previous = HoltPlayManager::nameList;
  for (int m = 0; m < 3; ++m) {
    GSC::ShiftTo(GSC::Matching);
    std::vector<std::string> now = HoltPlayManager::nameList;
    EXPECT_NE(now, previous);
    std::vector<std::string> check = now;
    std::sort(check.begin(), check.end());
    EXPECT_EQ(check, sorted);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(match->ActiveEnemies[i]->PlayerName, now[i]);
    previous = now;
    GSC::ShiftTo(GSC::CountDown);
    GSC::ShiftTo(GSC::Game);
    GSC::ShiftTo(GSC::Success);
    GSC::ShiftTo(GSC::Result);
    GSC::ShiftTo(GSC::Back);
    Frames(1);
  }
}

TEST_F(MatchFixture, RivalRanksStayNearThePlayersAndWithinTheLevels) {
  struct Case {
    int playerRank, lowest, highest;
  };
  for (Case c : {Case{0, 0, 9}, Case{21, 11, 21}, Case{10, 0, 19}}) {
    Restart();
    Build(120);
    match->PlayerRank = [c] { return c.playerRank; };
    Frames(2);
    GSC::ShiftTo(GSC::Matching);
    std::map<int, int> seen;
    for (HoldBigBallActor* rival : Rivals()) seen[rival->Rank]++;
    EXPECT_EQ(seen.begin()->first, c.lowest) << "player at " << c.playerRank;
    EXPECT_EQ(seen.rbegin()->first, c.highest) << "player at " << c.playerRank;
  }
}

TEST_F(MatchFixture, SpawnPointsAreReusedInTurnWithRivalsScatteredNearThem) {
  Build(5, {{-9, 0, 0}, {9, 0, 0}});
  ToCountDown();
  auto rivals = Rivals();
  ASSERT_EQ(rivals.size(), 5u);
  auto sideOf = [](HoldBigBallActor* r) { return r->transform().position().x < 0 ? -1 : 1; };
  for (std::size_t i = 0; i < rivals.size(); ++i) {
    Vector3 p = rivals[i]->transform().position();
    EXPECT_TRUE(rivals[i]->gameObject().activeInHierarchy());
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_LE(Vector3::Distance(p, {9.0f * static_cast<float>(sideOf(rivals[i])), 0, 0}), 4.0f + 1e-4f);
    EXPECT_EQ(sideOf(rivals[i]), sideOf(rivals[i % 2])) << "rival " << i;
  }
  EXPECT_NE(sideOf(rivals[0]), sideOf(rivals[1]));
}

TEST_F(MatchFixture, TheLastRivalFallingWinsTheMatchForThePlayer) {
  Build(2);
  std::vector<std::string> heard;
  match->OnDeadPlayer.Subscribe(listener, [&](HoldBigBallActor& f) { heard.push_back("dead " + f.PlayerName); });
  match->OnWonPlayer.Subscribe(listener, [&](HoldBigBallActor& f) {
    heard.push_back("won " + f.PlayerName + (GSC::NowStateIs(GSC::Success) ? " in Success" : ""));
  });
  GSC::Success.OnStart().Subscribe(listener, [&] { heard.push_back("Success"); });
  ToGame();
  auto rivals = Rivals();
  const std::string first = rivals[0]->PlayerName, second = rivals[1]->PlayerName;
  Fall(*rivals[0]);
  EXPECT_EQ(match->nowPlayerCount, 2);
  Fall(*rivals[1]);
  EXPECT_EQ(heard, (std::vector<std::string>{"dead " + first, "dead " + second, "Success", "won Player in Success"}));
  EXPECT_TRUE(match->ActiveEnemies.empty());
  engine::Ref<HoldBigBallActor> last = rivals[1];
  Seconds(1.9);
  EXPECT_TRUE(last);
  Seconds(0.2);
  EXPECT_FALSE(last) << "an eliminated rival is destroyed 2 s later";
  EXPECT_TRUE(player->IsAlive());
}

TEST_F(MatchFixture, AfterThePlayerFallsTheRivalsFightOnUntilOneStandsStill) {
  Build(3);
  std::vector<std::string> heard;
  match->OnDeadPlayer.Subscribe(listener, [&](HoldBigBallActor& f) { heard.push_back("dead " + f.PlayerName); });
  match->OnWonPlayer.Subscribe(listener, [&](HoldBigBallActor& f) { heard.push_back("won " + f.PlayerName); });
  ToGame();
  auto rivals = Rivals();
  Fall(*player);
  EXPECT_TRUE(GSC::NowStateIs(GSC::LosePlayer));
  for (HoldBigBallActor* r : rivals) EXPECT_EQ(BehaviourOf(*r), AiType::RandomWalk);
  Fall(*rivals[2]);
  Fall(*rivals[0]);
  EXPECT_EQ(BehaviourOf(*rivals[1]), AiType::Stay);
  EXPECT_EQ(heard, (std::vector<std::string>{"dead Player", "dead " + rivals[2]->PlayerName,
                                             "dead " + rivals[0]->PlayerName, "won " + rivals[1]->PlayerName}));
  // The match is decided: a later fall of the winner raises nothing.
  Fall(*rivals[1]);
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_EQ(match->nowPlayerCount, 1);
}

TEST_F(MatchFixture, WithTwoRivalsLeftBothHuntThePlayer) {
  Build(3);
  ToGame();
  auto rivals = Rivals();
  Fall(*rivals[0]);
  EXPECT_EQ(BehaviourOf(*rivals[1]), AiType::AttackPlayer);
  EXPECT_EQ(BehaviourOf(*rivals[2]), AiType::AttackPlayer);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Game));
}

TEST_F(MatchFixture, ASingleRivalIsMadeAHunterButPlaysItsOwnDraw) {
  std::map<AiType, int> draws;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    Restart();
    Build(1);
    engine::Random::InitState(seed);
    Frames(2);
    GSC::ShiftTo(GSC::Matching);
    HoldBigBallActor* rival = Rivals().at(0);
    EXPECT_EQ(BehaviourOf(*rival), AiType::AttackPlayer);
    NPCRandomWalkMan* atCreation = rival->GetComponent<RimeholtInput>()->ai();
    GSC::ShiftTo(GSC::CountDown);
    Frames(1);
    EXPECT_NE(rival->GetComponent<RimeholtInput>()->ai(), atCreation) << "its first frame draws afresh";
    draws[BehaviourOf(*rival)]++;
  }
  EXPECT_GT(draws[AiType::AttackPlayer], 0);
  EXPECT_GT(draws[AiType::RandomWalk], 0);
}

TEST_F(MatchFixture, ATitleRemovesEveryRival) {
  Build(4);
  ToGame();
  std::vector<engine::Ref<HoldBigBallActor>> rivals = match->ActiveEnemies;
  GSC::ShiftTo(GSC::Success);
  GSC::ShiftTo(GSC::Result);
  GSC::ShiftTo(GSC::Back);
  Frames(1);
  EXPECT_TRUE(match->ActiveEnemies.empty());
  for (auto& r : rivals) EXPECT_FALSE(r);
  EXPECT_TRUE(player->IsAlive());
}

}  // namespace

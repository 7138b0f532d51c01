#include "progress/SnowScoreMan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/datastore/KVDataStore.h"
#include "combat/fighter/BigSnowBall.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "progress/Counters.h"
#include "progress/LevelStageUnitScoreMan.h"

using GSC = GameStateController;
using QelBase::AddClamped;
using QelBase::StageSystem::LevelStageUnitScoreMan;

const char* SnowScoreMan::RankName(int rank) {
  const std::size_t tier = rank > 0 ? static_cast<std::size_t>(rank / 3) : 0;
  return RankNames[std::min(tier, RankNames.size() - 1)];
}

void SnowScoreMan::Awake() {
  store = QelBase::DataStore::KVDataStore::Get(StoreName);
  RPExp.SetValue(store->GetInt(Keys::exp, 0));
  // The stored rank stands as it is; it is not worked out again from the experience.
  RPRank.SetValue(store->GetInt(Keys::rank, 0));
  BestOrder = store->GetInt(Keys::bestOrder, 0);
  RPTopCount.SetValue(store->GetInt(Keys::topCount, 0));
  RPTotalKillCount.SetValue(store->GetInt(Keys::totalKill, 0));
  RPMaxSnowballSizeRate.SetValue(store->GetFloat(Keys::ballSizeRate, 0));
  stageScoreManager = &LevelStageUnitScoreMan::Default();
}

void SnowScoreMan::Start() {
  GSC::CountDown.OnStart().Subscribe(*this, [this] { ResetScoreOnStartGame(); });
  GSC::Game.OnStart().Subscribe(*this, [this] {
    stageScoreManager->StartStage(0);
    LifeSaverCount = player ? player->LifeCount : 0;
  });
  GSC::Game.OnUpdate().Subscribe(*this, [this] { UpdateScore(); });
  GSC::LosePlayer.OnStart().Subscribe(*this, [this] { stageScoreManager->Fail(0); });
  GSC::Success.OnStart().Subscribe(*this, [this] {
    const int livesLeft = player ? player->LifeCount : LifeSaverCount;
    stageScoreManager->Success(0, KillPerOneGame(), LifeSaverCount - livesLeft);
    playerOrder = 1;
  });
  GSC::Result.OnStart().Subscribe(*this, [this] {
    prevRank = Rank();
    currentExp = CalcExp(KillPerOneGame(), playerOrder);
    AddExp(currentExp);
    SaveScore();
  });
  // A match left from the pause menu is a lost one: played and not won, with no experience, no
  // place and no first place, so that leaving can neither win nor farm anything. The kills made
  // and the largest ball rolled before leaving stay counted, as a knocked-out player's do.
  GSC::OnMatchLeft().Subscribe(*this, [this] { stageScoreManager->Fail(0); });
  GSC::Back.OnStart().Subscribe(*this, [this] { SaveScore(); });
  if (HoltPlayManager* match = HoltPlayManager::Instance()) {
    match->OnDeadPlayer.Subscribe(*this, [this, match = engine::Ref<HoltPlayManager>(match)](HoldBigBallActor& fighter) {
      OnFighterLost(fighter, match ? match->enemyNum : 0);
    });
    match->OnWonPlayer.Subscribe(*this, [this](HoldBigBallActor& fighter) { OnFighterWon(fighter); });
  }
  if (player) {
    player->OnKillPlayer.Subscribe(*this, [this](std::int32_t) { OnPlayerKill(); });
  } else {
    engine::Log::Warning("SnowScoreMan has no player fighter: kills and the largest ball are not counted");
  }
}

int SnowScoreMan::PlayCount() const {
  if (!stageScoreManager) return 0;
  auto record = stageScoreManager->GetScoreSet(0);
  return record ? record->playCount : 0;
}

void SnowScoreMan::AddExp(int exp) {
  const int before = Exp();
  const int after = AddClamped(before, exp);
  engine::Log::Info("add exp : " + std::to_string(before) + " -(" + std::to_string(exp) + ")> " +
                    std::to_string(after));
  RPExp.SetValue(after);
  int level = Rank();
  while (level < MaxRank && after >= totalRequireExp[static_cast<std::size_t>(level)]) ++level;
  RPRank.SetValue(level);
  if (playerOrder == 1) RPTopCount.SetValue(AddClamped(TopCount(), 1));
}

int SnowScoreMan::AddExtExp(float mul) {
  const double m = static_cast<double>(mul) - 1;
  if (!(m >= 1)) return 0;
  // An infinite multiplier times no experience is not a number, and times some is no award
  // anyone earned: neither adds anything.
  const double bonus = std::trunc(m * currentExp);
  if (!std::isfinite(bonus)) return 0;
  // A multiplier from authored content cannot push the award past what an int holds.
  const int added = bonus >= std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
                    : bonus <= std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                               : static_cast<int>(bonus);
  AddExp(added);
  return added;
}

void SnowScoreMan::AddPlayerToOrder(HoldBigBallActor& fighter) {
  for (const auto& ranked : ranking) {
    if (ranked.get() == &fighter) return;
  }
  ranking.emplace_back(&fighter);
  OnAddPlayerName.Invoke(fighter);
}

void SnowScoreMan::OnFighterLost(HoldBigBallActor& fighter, int enemyNum) {
  // A repeated report of the player would count the player among the fighters lost before it
  // and move it up a place (from 2nd to a first place that was never won).
  const bool ranked = std::any_of(ranking.begin(), ranking.end(),
                                  [&](const auto& r) { return r.get() == &fighter; });
  if (player.get() == &fighter && !ranked) playerOrder = enemyNum - static_cast<int>(ranking.size()) + 1;
  AddPlayerToOrder(fighter);
}

void SnowScoreMan::OnFighterWon(HoldBigBallActor& fighter) { AddPlayerToOrder(fighter); }

void SnowScoreMan::OnPlayerKill() {
  RPkillPerOneGame.SetValue(KillPerOneGame() + 1);
  RPTotalKillCount.SetValue(AddClamped(TotalKillCount(), 1));
}

void SnowScoreMan::ResetScoreOnStartGame() {
  RPkillPerOneGame.SetValue(0);
  RPMaxSnowballSizeRate.SetValue(0);
  ranking.clear();
  playerOrder = 0;
}

void SnowScoreMan::UpdateScore() {
  HoldBigBallActor* fighter = player.get();
  if (!fighter) return;
  const float height = fighter->transform().localScale().y;
  // A fighter scaled flat has no height to measure against.
  if (!(height > 0)) return;
  const BigSnowBall* ball = fighter->heldBall.get();
  const float rate = (ball ? ball->Size : 0.0f) / height;
  if (std::isfinite(rate) && rate > MaxSnowballSizeRate()) RPMaxSnowballSizeRate.SetValue(rate);
}

void SnowScoreMan::SaveScore() {
  // One write of the store for the whole score.
  store->SetMultiKeysScope([this] {
    store->Set(Keys::exp, Exp());
    store->Set(Keys::rank, Rank());
    if (playerOrder >= 1 && (BestOrder == 0 || playerOrder < BestOrder)) {
      BestOrder = playerOrder;
      store->Set(Keys::bestOrder, BestOrder);
    }
    store->Set(Keys::topCount, TopCount());
    store->Set(Keys::totalKill, TotalKillCount());
    if (MaxSnowballSizeRate() > store->GetFloat(Keys::ballSizeRate, 0)) {
      store->Set(Keys::ballSizeRate, MaxSnowballSizeRate());
    }
  });
}

void SnowScoreMan::DeleteData() { store->RemoveAll(); }

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/SingletonDefine.h"
#include "combat/rivals/RimeholtInput.h"
#include "engine/core/Prefab.h"
#include "engine/rx/Event.h"

class HoldBigBallActor;

// Sets up each match and decides its outcome: makes the rivals, places them, drives them while
// the match and its aftermath run, records each elimination and names the winner.
class HoltPlayManager : public QelBase::SingletonDefine<HoltPlayManager> {
 public:
  engine::Event<HoldBigBallActor&> OnDeadPlayer;
  engine::Event<HoldBigBallActor&> OnWonPlayer;
  // The rivals still in play, in creation order.
  std::vector<engine::Ref<HoldBigBallActor>> ActiveEnemies;

  // Scene content.
  int enemyNum = 1;
  engine::Ref<HoldBigBallActor> player;
  engine::Prefab enemyTemplate;

  int nowPlayerCount = 0;
  inline static std::vector<std::string> nameList;

  // The player's rank level, around which the rivals are ranked. The game scene reads it from the
  // career score; left unset, the rivals are ranked around 0.
  std::function<int()> PlayerRank;
  // Dresses a new rival in a random skin model.
  std::function<void(HoldBigBallActor&)> GiveRandomSkin;

  static constexpr int kRankLevels = 22;

  HoldBigBallActor* Player() const { return player.get(); }
  int PlayerNum() const { return enemyNum + 1; }

  void InitGame();
  void SetEnemies(int playerNum);
  void CreateEnemy(int idx);
  void InitEnemiesTransform();
  void LosePlayer(HoldBigBallActor& machine);
  void DeletePlayers();
  void ChangeAllEnemiesAI(RimeholtInput::AiType type);
  float RandomFieldPos();

 protected:
  void Start() override;

 private:
  void OnPlayerDead();
  void StepRivals();
};


#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine
class HoldBigBallActor;

// The matching screen: one slot per fighter pops in, the player's first and then each rival's
// after a short random pause, each with the fighter's model, its rank icon and a line saying
// that it joined; 1.3 s after the last one the countdown starts.
class GUIRivalMatch : public engine::Component {
 public:
  static constexpr float OpenSeconds = 0.2f;
  static constexpr float AfterLastSeconds = 1.3f;

  engine::Ref<HoldBigBallActor> Player;
  engine::Ref<engine::Transform> matchingPlayersBase;
  // Recipe of one slot. Its first image below the root (depth first) shows the rank icon; a
  // model view below it, if any, shows the fighter.
  engine::Prefab matchingPlayerObj;
  engine::Ref<engine::Transform> joinedPlayerNameBase;
  // Recipe of one joined line: a text on its root.
  engine::Prefab joinedPlayerNameText;
  std::vector<engine::Ref<engine::Transform>> matchingPlayerUIs;
  std::vector<engine::Ref<engine::Text>> joinedPlayerNames;
  int joinedIndex = 0;
  // What is shown and hidden.
  engine::Ref<engine::GameObject> panel;

  void InitUI(int enemyNum);
  void AddEnemy(HoldBigBallActor& enemy, bool isPlayer);

  // The pause before rival slot i (1 and up) with r uniform in 0..1.
  static float RevealPause(float r) { return r * r * 1.4f + 0.01f; }

 protected:
  void Start() override;

 private:
  void OnMatching();
  engine::Routine FillAfterTwoFrames();
  engine::Routine Reveal();
  void Open(std::size_t slot);
  void DropModels();

  // The look-alike models standing in the slots this match.
  std::vector<engine::Ref<engine::GameObject>> models_;
  int matchSerial_ = 0;
};

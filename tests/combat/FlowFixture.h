#pragma once

#include <initializer_list>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/input/NewbieSwipeCtrl.h"
#include "combat/player/PlayerStateController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "support/PlayerFixture.h"

namespace player_tests {

using GSC = GameStateController;

// The state machine, a match manager without rivals and the player's fighter with its drag
// stick and control, on the title.
class FlowFixture : public PlayerFixture {
 protected:
  FlowFixture() {
    {
      engine::SceneBuild build;
      engine::GameObject::Create("GameStateController").AddComponent<GameStateController>();
      engine::GameObject& root = engine::GameObject::Create("Player");
      body = &root.AddComponent<engine::Rigidbody>();
      body->useGravity = false;
      fighter = &root.AddComponent<HoldBigBallActor>();
      swipe = &root.AddComponent<NewbieSwipeCtrl>();
      control = &root.AddComponent<PlayerStateController>();
      match = &engine::GameObject::Create("HoltPlayManager").AddComponent<HoltPlayManager>();
      match->enemyNum = 0;
      match->player = fighter;
    }
    Frames(3);
  }

  // Shifts along the path, one frame after each shift. Back goes on to the title at once.
  void Go(std::initializer_list<GSC::State*> path) {
    for (GSC::State* state : path) {
      GSC::ShiftTo(*state);
      ASSERT_TRUE(GSC::NowStateIs(state == &GSC::Back ? GSC::Title : *state)) << state->Name();
      Frames(1);
    }
  }
  void ToGame() { Go({&GSC::Matching, &GSC::CountDown, &GSC::Game}); }

  engine::Rigidbody* body = nullptr;
  HoldBigBallActor* fighter = nullptr;
  NewbieSwipeCtrl* swipe = nullptr;
  PlayerStateController* control = nullptr;
  HoltPlayManager* match = nullptr;
};

}  // namespace player_tests

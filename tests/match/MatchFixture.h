#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/input/IRimeholtInput.h"
#include "combat/rivals/RimeholtInput.h"
#include "combat/field/ScopeFieldMan.h"
#include "content/CombatTemplates.h"
#include "content/RivalNames.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "match/InitConfigManager.h"
#include "support/SceneFixture.h"

namespace match_testing {

using GSC = GameStateController;
using engine::GameObject;
using engine::Vector3;
using AiType = RimeholtInput::AiType;

// A match on one flat square field with the given spawn points, real physics and the real
// managers, the state machine taken to the title.
class MatchFixture : public testing_support::SceneFixture {
 protected:
  void Build(int rivals, std::vector<Vector3> spawnPoints = {{-8, 0, 0}, {8, 0, 0}, {0, 0, 8}, {0, 0, -8}}) {
    engine::Random::InitState(11);
    engine::SceneBuild build;
    GameObject::Create("GameStateController").AddComponent<GSC>();
    GameObject::Create("InitConfigManager").AddComponent<InitConfigManager>();
    fields = &GameObject::Create("ScopeFieldMan").AddComponent<ScopeFieldMan>();
    fields->stages.emplace_back(&FlatStage(spawnPoints));

    GameObject& dead = GameObject::Create("DeadArea");
    dead.setTag("DeadArea");
    dead.transform().setPosition({0, -12, 0});
    auto& zone = dead.AddComponent<engine::BoxCollider>();
    zone.isTrigger = true;
    zone.size = {400, 4, 400};

    content::BuildPools(nullptr, rivals);
    GameObject& playerObject = GameObject::Create("Player");
    playerObject.AddComponent<IRimeholtInput>();
    player = &content::BuildFighter(playerObject);
    player->PlayerName = "Player";

    match = &GameObject::Create("HoltPlayManager").AddComponent<HoltPlayManager>();
    match->enemyNum = rivals;
    match->player = player;
    match->enemyTemplate = content::FighterTemplate([](GameObject& root) { root.AddComponent<RimeholtInput>(); });
    HoltPlayManager::nameList = content::RivalNames();
  }

  ScopeField& FlatStage(const std::vector<Vector3>& spawnPoints) {
    GameObject& root = GameObject::Create("Stage");
    GameObject& parts = GameObject::Create("Parts", &root.transform());
    GameObject& spawns = GameObject::Create("Spawns", &root.transform());
    GameObject& ground = GameObject::Create("Ground", &parts.transform());
    ground.setLayer(engine::LayerMask::NameToLayer("FieldCollider"));
    auto& box = ground.AddComponent<engine::BoxCollider>();
    box.size = {40, 1, 40};
    box.center = {0, -0.5f, 0};
    for (Vector3 p : spawnPoints) GameObject::Create("spawn", &spawns.transform()).transform().setPosition(p);
    auto& field = root.AddComponent<ScopeField>();
    field.BreakablePartParent = &parts;
    field.SpawnPointParent = &spawns;
    return field;
  }

  void ToCountDown() {
    Frames(2);
    GSC::ShiftTo(GSC::Matching);
    GSC::ShiftTo(GSC::CountDown);
  }
  void ToGame() {
    ToCountDown();
    Seconds(1);
    GSC::ShiftTo(GSC::Game);
  }

  // Drops a fighter into the dead area, as a knock-back off the edge would.
  void Fall(HoldBigBallActor& fighter) {
    fighter.transform().setPosition({30, -12, 30});
    Frames(3);
  }

  std::vector<HoldBigBallActor*> Rivals() const {
    std::vector<HoldBigBallActor*> result;
    for (auto& r : match->ActiveEnemies) result.push_back(r.get());
    return result;
  }

  static AiType BehaviourOf(HoldBigBallActor& rival) {
    NPCRandomWalkMan* ai = rival.GetComponent<RimeholtInput>()->ai();
    if (dynamic_cast<NPCAttackActor*>(ai)) return AiType::AttackPlayer;
    if (dynamic_cast<NPCStayActor*>(ai)) return AiType::Stay;
    return AiType::RandomWalk;
  }

  ScopeFieldMan* fields = nullptr;
  HoltPlayManager* match = nullptr;
  HoldBigBallActor* player = nullptr;
  GameObject& listener = GameObject::Create("listener");
};

}  // namespace match_testing

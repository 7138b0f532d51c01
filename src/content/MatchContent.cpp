#include "content/MatchContent.h"

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/rivals/RimeholtInput.h"
#include "combat/field/ScopeFieldMan.h"
#include "content/CombatTemplates.h"
#include "content/RivalNames.h"
#include "content/Stages.h"
#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "match/HoltPlayManager.h"
#include "match/InitConfigManager.h"
#include "progress/SnowScoreMan.h"

namespace content {
namespace {

using engine::GameObject;

// A trigger just below the fields, far wider than any field: whoever falls off meets it as soon
// as it has dropped out of sight under the rim (the parts are 1 thick and a fighter 1.2 tall), so
// the fall is over while the blow is still fresh; it reaches even a fighter that a giant's ball
// has thrown hundreds of units.
void BuildDeadArea() {
  GameObject& area = GameObject::Create("DeadArea");
  area.setTag("DeadArea");
  area.transform().setPosition({0, kDeadAreaTop - 3, 0});
  auto& box = area.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = {5000, 6, 5000};
}

void BuildFields() {
  auto& fields = GameObject::Create("ScopeFieldMan").AddComponent<ScopeFieldMan>();
  GameObject& stages = GameObject::Create("Stages");
  for (ScopeField* stage : BuildStages(&stages.transform())) fields.stages.emplace_back(stage);
}

}  // namespace

void BuildMatch(const MatchContentOptions& options, engine::Transform* mainCamera) {
  if (InitConfigManager* config = InitConfigManager::Instance()) config->enableBreakField = options.breakField;
  BuildFields();
  BuildDeadArea();
  BuildPools(mainCamera, options.rivals);

  // Its steering input comes with the player control.
  GameObject& playerObject = GameObject::Create("Player");
  HoldBigBallActor& player = BuildFighter(playerObject);
  BuildRescueClaw(player);

  auto& match = GameObject::Create("HoltPlayManager").AddComponent<HoltPlayManager>();
  match.enemyNum = options.rivals;
  match.player = &player;
  match.enemyTemplate = FighterTemplate([](GameObject& root) { root.AddComponent<RimeholtInput>(); });
  HoltPlayManager::nameList = RivalNames();

  auto& score = GameObject::Create("SnowScoreMan").AddComponent<SnowScoreMan>();
  score.player = &player;
  // Rivals are ranked around the player; the field of each match follows the matches played.
  match.PlayerRank = [] { return SnowScoreMan::Instance()->Rank(); };
  ScopeFieldMan::Instance()->PlayCount = [] { return SnowScoreMan::Instance()->PlayCount(); };
}

}  // namespace content

#include "match/HoltPlayManager.h"

#include <algorithm>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/field/ScopeFieldMan.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameStateController.h"

using GSC = GameStateController;

template <class T>
void ShuffleInPlace(std::vector<T>& items) {
  for (std::size_t i = items.size(); i > 1; --i) {
    std::size_t j = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i)));
    std::swap(items[i - 1], items[j]);
  }
}

void HoltPlayManager::Start() {
  GSC::Title.OnStart().Subscribe(*this, [this] { DeletePlayers(); });
  GSC::Matching.OnStart().Subscribe(*this, [this] { InitGame(); });
  GSC::CountDown.OnStart().Subscribe(*this, [this] { InitEnemiesTransform(); });
  if (player) player->OnDead.Subscribe(*this, [this] { OnPlayerDead(); });
  engine::Merge(GSC::Game.OnFixedUpdate(), GSC::LosePlayer.OnFixedUpdate(), GSC::Result.OnFixedUpdate())
      .Subscribe(*this, [this] { StepRivals(); });
  if (player) player->OnDead.Subscribe(*this, [this] { LosePlayer(*player); });
}

void HoltPlayManager::InitGame() {
  SetEnemies(enemyNum);
  nowPlayerCount = enemyNum + 1;
}

void HoltPlayManager::SetEnemies(int playerNum) {
  ShuffleInPlace(nameList);
  for (int i = 0; i < playerNum; ++i) CreateEnemy(i);
}

void HoltPlayManager::CreateEnemy(int idx) {
  if (!enemyTemplate) {
    engine::Log::Error("HoltPlayManager has no rival template; no rival is made");
    return;
  }
  const int playerRank = PlayerRank ? PlayerRank() : 0;
  const int d = engine::Random::Range(-10, 10);
  engine::GameObject& copy = enemyTemplate.Instantiate(&transform());
  copy.SetActive(false);
  auto* rival = copy.GetComponent<HoldBigBallActor>();
  if (!rival) {
    engine::Log::Error("the rival template has no fighter");
    engine::Destroy(copy);
    return;
  }
  if (idx >= 0 && idx < static_cast<int>(nameList.size())) rival->PlayerName = nameList[static_cast<std::size_t>(idx)];
  engine::Ref<HoldBigBallActor> rivalRef = rival;
  rival->OnDead.Subscribe(*this, [this, rivalRef] {
    if (rivalRef) LosePlayer(*rivalRef);
  });
  rival->Rank = std::clamp(playerRank + d, 0, kRankLevels - 1);
  // The copy has not had its first frame, so its body is found here rather than through it.
  if (auto* body = copy.GetComponent<engine::Rigidbody>()) body->useGravity = false;
  if (auto* input = copy.GetComponent<RimeholtInput>()) {
    input->ChangeAI(enemyNum == 1 ? RimeholtInput::AiType::AttackPlayer : RimeholtInput::AiType::Random);
  }
  if (GiveRandomSkin) GiveRandomSkin(*rival);
  ActiveEnemies.emplace_back(rival);
}

void HoltPlayManager::InitEnemiesTransform() {
  ScopeFieldMan* fields = ScopeFieldMan::Instance();
  ScopeField* field = fields ? fields->currentField.get() : nullptr;
  if (!field || field->SpawnPoints().empty()) {
    engine::Log::Error("the current field has no spawn points");
    return;
  }
  auto points = field->SpawnPoints();
  ShuffleInPlace(points);
  for (std::size_t i = 0; i < ActiveEnemies.size(); ++i) {
    HoldBigBallActor* rival = ActiveEnemies[i].get();
    if (!rival) continue;
    rival->gameObject().SetActive(true);
    rival->transform().SetParent(&transform());
    rival->initAttitude();
    engine::GameObject* point = points[i % points.size()].get();
    const engine::Vector3 p = point ? point->transform().position() : engine::Vector3{};
    const engine::Vector2 c = engine::Random::insideUnitCircle();
    rival->transform().setPosition({p.x + 4 * c.x, 0, p.z + 4 * c.y});
    rival->transform().setRotation(engine::Quaternion::AngleAxis(360 * engine::Random::value(), engine::Vector3::up()));
    if (auto* body = rival->GetComponent<engine::Rigidbody>()) body->useGravity = true;
    rival->MakeSnowBall(0.6f, 0.5f);
  }
}

void HoltPlayManager::StepRivals() {
  auto rivals = ActiveEnemies;  // an elimination may shorten the list
  for (auto& ref : rivals) {
    if (!ref) continue;
    ref->UpdateStatus();
    ref->UpdatePosition();
  }
}

void HoltPlayManager::OnPlayerDead() {
  if (ActiveEnemies.empty()) return;
  GSC::ShiftTo(GSC::LosePlayer);
  ChangeAllEnemiesAI(RimeholtInput::AiType::RandomWalk);
}

void HoltPlayManager::LosePlayer(HoldBigBallActor& machine) {
  if (nowPlayerCount < 2) return;
  --nowPlayerCount;
  const bool isPlayer = &machine == player.get();
  if (!isPlayer) {
    ActiveEnemies.erase(std::remove_if(ActiveEnemies.begin(), ActiveEnemies.end(),
                                       [&](const auto& r) { return !r || r.get() == &machine; }),
                        ActiveEnemies.end());
    engine::Destroy(machine.gameObject(), 2.0f);
  }
  OnDeadPlayer.Invoke(machine);
  const bool playerDead = player && player->isDead;
  if (!playerDead && ActiveEnemies.empty()) GSC::ShiftTo(GSC::Success);
  if (!playerDead && ActiveEnemies.size() == 2) ChangeAllEnemiesAI(RimeholtInput::AiType::AttackPlayer);
  if (playerDead && ActiveEnemies.size() == 1) {
    ChangeAllEnemiesAI(RimeholtInput::AiType::Stay);
    if (ActiveEnemies.front()) OnWonPlayer.Invoke(*ActiveEnemies.front());
  }
  if (!playerDead && ActiveEnemies.empty() && player) OnWonPlayer.Invoke(*player);
}

void HoltPlayManager::DeletePlayers() {
  for (auto& ref : ActiveEnemies) {
    if (ref) engine::Destroy(ref->gameObject());
  }
  ActiveEnemies.clear();
}

void HoltPlayManager::ChangeAllEnemiesAI(RimeholtInput::AiType type) {
  for (auto& ref : ActiveEnemies) {
    if (!ref) continue;
    if (auto* input = ref->GetComponent<RimeholtInput>()) input->ChangeAI(type);
  }
}

float HoltPlayManager::RandomFieldPos() { return static_cast<float>(engine::Random::Range(-13, 13)); }

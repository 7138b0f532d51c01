#include "gui/GUIRivalMatch.h"

#include <algorithm>

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModelView.h"
#include "gui/GUIIconRank.h"
#include "gui/LangManager.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "match/InitConfigManager.h"
#include "services/GameSounds.h"
#include "ucenter/SkinModel.h"

using GSC = GameStateController;

namespace {

engine::Image* FirstImageBelow(engine::Transform& root) {
  for (engine::Transform* child : root.children()) {
    if (auto* image = child->gameObject().GetComponent<engine::Image>()) return image;
    if (auto* deeper = FirstImageBelow(*child)) return deeper;
  }
  return nullptr;
}

bool MatchingUiOn() {
  InitConfigManager* config = InitConfigManager::Instance();
  return !config || config->EnableMatchingUI();
}

}  // namespace

void GUIRivalMatch::Start() {
  if (panel) panel->SetActive(false);
  if (HoltPlayManager* match = HoltPlayManager::Instance()) InitUI(match->PlayerNum());
  GSC::Matching.OnStart().Subscribe(*this, [this] { OnMatching(); });
  GSC::Matching.OnEnd().Subscribe(*this, [this] {
    ++matchSerial_;
    if (panel) panel->SetActive(false);
    DropModels();
  });
}

void GUIRivalMatch::InitUI(int enemyNum) {
  for (int i = 0; i < enemyNum; ++i) {
    if (matchingPlayerObj && matchingPlayersBase) {
      engine::GameObject& slot = matchingPlayerObj.Instantiate(matchingPlayersBase.get());
      slot.SetActive(false);
      matchingPlayerUIs.emplace_back(&slot.transform());
    }
    if (joinedPlayerNameText && joinedPlayerNameBase) {
      engine::GameObject& line = joinedPlayerNameText.Instantiate(joinedPlayerNameBase.get());
      line.SetActive(false);
      joinedPlayerNames.emplace_back(line.GetComponent<engine::Text>());
    }
  }
}

void GUIRivalMatch::OnMatching() {
  if (!MatchingUiOn()) {
    GSC::ShiftTo(GSC::CountDown);
    return;
  }
  joinedIndex = 0;
  for (auto& slot : matchingPlayerUIs)
    if (slot) slot->gameObject().SetActive(false);
  for (auto& line : joinedPlayerNames)
    if (line) line->gameObject().SetActive(false);
  if (panel) panel->SetActive(true);
  StartCoroutine(FillAfterTwoFrames());
}

engine::Routine GUIRivalMatch::FillAfterTwoFrames() {
  const int serial = matchSerial_;
  co_await engine::Wait::Frames(2);
  if (serial != matchSerial_ || !GSC::NowStateIs(GSC::Matching)) co_return;
  if (Player) AddEnemy(*Player, true);
  if (HoltPlayManager* match = HoltPlayManager::Instance()) {
    for (auto& rival : match->ActiveEnemies)
      if (rival) AddEnemy(*rival, false);
  }
  StartCoroutine(Reveal());
}

void GUIRivalMatch::AddEnemy(HoldBigBallActor& enemy, bool isPlayer) {
  const std::size_t s = static_cast<std::size_t>(joinedIndex);
  if (s >= matchingPlayerUIs.size() || !matchingPlayerUIs[s]) return;
  engine::Transform& slot = *matchingPlayerUIs[s];
  if (engine::Image* rank = FirstImageBelow(slot)) {
    if (GUIIconRank* icons = GUIIconRank::Instance()) rank->sprite = icons->GetImageFromIdx(enemy.Rank);
  }
  // The fighter itself carries a body in the physics world, so the slot shows a look-alike of
  // the model it wears, turned toward the middle of the screen, rather than the fighter.
  if (auto* view = slot.gameObject().GetComponentInChildren<engine::UiModelView>(true)) {
    SkinModel* worn = enemy.gameObject().GetComponentInChildren<SkinModel>(true);
    if (worn && worn->origin) {
      engine::GameObject& copy = worn->origin.Instantiate();
      copy.transform().setPosition({0, -500.0f - 10.0f * static_cast<float>(s), 0});
      if (auto* model = copy.GetComponent<SkinModel>()) {
        model->origin = worn->origin;
        if (!worn->bodyMaterials.empty() && worn->bodyMaterials.front()) model->TintBody(worn->bodyMaterials.front()->color());
      }
      view->SetTarget(&copy);
      view->rotation = isPlayer ? engine::Quaternion::Euler(10, 150, -5) : engine::Quaternion::Euler(10, -150, 5);
      models_.emplace_back(&copy);
    } else {
      view->SetTarget(nullptr);
    }
  }
  slot.setLocalScale(engine::Vector3{1, 0.001f, 0.001f});
  if (s < joinedPlayerNames.size() && joinedPlayerNames[s]) {
    LangManager* lang = LangManager::GetInstance();
    joinedPlayerNames[s]->text = enemy.PlayerName + " " + (lang ? lang->GetString("PLAYERJOINED") : std::string{});
  }
  ++joinedIndex;
}

engine::Routine GUIRivalMatch::Reveal() {
  const int serial = matchSerial_;
  co_await engine::Wait::EndOfFrame();
  if (serial != matchSerial_) co_return;
  const std::size_t count = static_cast<std::size_t>(joinedIndex);
  if (count > 0) Open(0);
  for (std::size_t i = 1; i < count; ++i) {
    co_await engine::Wait::Seconds(RevealPause(engine::Random::value()));
    if (serial != matchSerial_) co_return;
    Open(i);
  }
  co_await engine::Wait::Seconds(AfterLastSeconds);
  // A reveal that ends after the state moved on asks for nothing the state machine allows.
  if (serial == matchSerial_) GSC::ShiftTo(GSC::CountDown);
}

void GUIRivalMatch::Open(std::size_t i) {
  // Each arrival a step higher than the last.
  GameSounds::Play(GameSounds::kRivalJoin, 0.9f, 1.0f + 0.05f * static_cast<float>(std::min<std::size_t>(i, 10)));
  if (i < matchingPlayerUIs.size() && matchingPlayerUIs[i]) {
    engine::Transform& slot = *matchingPlayerUIs[i];
    slot.gameObject().SetActive(true);
    slot.setLocalScale(engine::Vector3{1, 0.001f, 0.4f});
    engine::Tween::ScaleY(slot, 1, OpenSeconds).SetEase(engine::Ease::OutBack);
  }
  if (i < joinedPlayerNames.size() && joinedPlayerNames[i]) joinedPlayerNames[i]->gameObject().SetActive(true);
}

void GUIRivalMatch::DropModels() {
  for (auto& model : models_)
    if (model) engine::Destroy(*model);
  models_.clear();
  for (auto& slot : matchingPlayerUIs) {
    if (!slot) continue;
    if (auto* view = slot->gameObject().GetComponentInChildren<engine::UiModelView>(true)) view->SetTarget(nullptr);
  }
}

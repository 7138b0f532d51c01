/*
 * Keeps one stage in play at a time: each match start hides the previous field, picks the next by
 * match count, then shows and resets it. Frame updates from three states go to that field alone,
 * as breaking or shrinking depending on the config.
 */
#include "combat/field/ScopeFieldMan.h"

#include "match/GameStateController.h"
#include "match/InitConfigManager.h"

void ScopeFieldMan::Start() {
  for (auto& stage : stages) {
    if (!stage) continue;
    stage->Init();
    stage->gameObject().SetActive(false);
  }
  GameStateController::Matching.OnStart().Subscribe(*this, [this] { OnMatching(); });
  for (GameStateController::State* state :
       {&GameStateController::Game, &GameStateController::LosePlayer, &GameStateController::Result}) {
    state->OnUpdate().Subscribe(*this, [this] { UpdateStatus(); });
  }
}

void ScopeFieldMan::OnMatching() {
  if (currentField) currentField->gameObject().SetActive(false);
  const int played = PlayCount ? PlayCount() : matchesSeen;
  ++matchesSeen;
  if (stages.empty()) return;
  const int count = static_cast<int>(stages.size());
  // The double remainder keeps the index in range even for a negative count: with 3 stages, 4
  // gives 1 and -1 gives 2.
  currentField = stages[static_cast<std::size_t>(((played % count) + count) % count)];
  if (!currentField) return;
  currentField->gameObject().SetActive(true);
  currentField->Reset();
}

void ScopeFieldMan::UpdateStatus() {
  if (!currentField) return;
  InitConfigManager* config = InitConfigManager::Instance();
  if (config && config->EnableBreakField()) currentField->UpdateStatusForBreak();
  else currentField->UpdateStatus();
}

#include "progress/PhysiqueRank.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameStateController.h"
#include "progress/SnowScoreMan.h"
#include "services/GameSounds.h"

using GSC = GameStateController;

int PhysiqueRank::PrevRequire(int r) {
  r = std::clamp(r, 0, SnowScoreMan::MaxRank);
  return r == 0 ? 0 : SnowScoreMan::totalRequireExp[static_cast<std::size_t>(r - 1)];
}

int PhysiqueRank::Require(int r) {
  return SnowScoreMan::totalRequireExp[static_cast<std::size_t>(std::clamp(r, 0, SnowScoreMan::MaxRank))];
}

void PhysiqueRank::Start() {
  if (SnowScoreMan* score = SnowScoreMan::Instance()) {
    currentExp = static_cast<float>(score->Exp());
    rank = score->Rank();
  }
  ShowLevel();
  GSC::CountDown.OnStart().Subscribe(*this, [this] {
    if (panel) panel->SetActive(false);
  });
  GSC::Result.OnStart().Subscribe(*this, [this] {
    if (panel) panel->SetActive(true);
  });
}

void PhysiqueRank::OnUpdateView(int next) { StartCoroutine(RunUp(static_cast<float>(next))); }

void PhysiqueRank::ShowLevel() {
  const int prevReq = PrevRequire(rank), req = Require(rank);
  if (nowExpText) nowExpText->text = std::to_string(static_cast<int>(currentExp) - prevReq);
  if (requreExpText) requreExpText->text = std::to_string(req - prevReq);
  if (gauge) gauge->fillAmount = std::clamp((currentExp - static_cast<float>(prevReq)) / static_cast<float>(req - prevReq), 0.0f, 1.0f);
}

engine::Routine PhysiqueRank::RunUp(float next) {
  int prevReq = PrevRequire(rank), req = Require(rank);
  int heardStep = -1;
  for (;;) {
    // The display keeps the previous step's values: the last step of a run-up only settles the
    // total.
    if (currentExp >= next) {
      currentExp = next;
      co_return;
    }
    currentExp += engine::Time::deltaTime() * static_cast<float>(req - prevReq) * kLevelsPerSecond;
    if (currentExp >= static_cast<float>(req)) {
      rank = std::min(rank + 1, SnowScoreMan::MaxRank);
      prevReq = PrevRequire(rank);
      req = Require(rank);
    }
    ShowLevel();
    // The gauge ticks as it fills, a little higher each time, twelve ticks to a full gauge.
    const float fill = std::clamp((currentExp - static_cast<float>(prevReq)) / static_cast<float>(req - prevReq), 0.0f, 1.0f);
    const int step = static_cast<int>(fill * kGaugeTicks) + rank * (kGaugeTicks + 1);
    if (step != heardStep) {
      if (heardStep >= 0) GameSounds::Play(GameSounds::kGaugeTick, 0.8f, 0.9f + 0.6f * fill);
      heardStep = step;
    }
    co_await engine::Wait::NextFrame();
  }
}

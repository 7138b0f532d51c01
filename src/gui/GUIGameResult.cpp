#include "gui/GUIGameResult.h"

#include <algorithm>

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Motion.h"
#include "engine/rx/Delay.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gui/LangManager.h"
#include "gui/NameGlyphs.h"
#include "gui/RankSortOrder.h"
#include "gui/ShowStarAnimation.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "match/InitConfigManager.h"
#include "progress/PhysiqueRank.h"
#include "progress/SnowScoreMan.h"
#include "services/AdController.h"

using GSC = GameStateController;

namespace {
int PlayerNum() {
  HoltPlayManager* match = HoltPlayManager::Instance();
  return match ? match->PlayerNum() : 1;
}

std::string Localized(std::string_view key, const std::string& xxx) {
  LangManager* lang = LangManager::GetInstance();
  const std::string line = lang ? lang->GetString(key, "XXX") : std::string("XXX");
  return ReplaceAll(line, "XXX", xxx);
}
}  // namespace

std::string GUIGameResult::NumToOrderText(int order) {
  switch (order) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return std::to_string(order) + "th";
  }
}

bool GUIGameResult::isKillCamMode() const {
  InitConfigManager* config = InitConfigManager::Instance();
  SnowScoreMan* score = SnowScoreMan::Instance();
  return config && config->enableKillCameraResult && score && score->playerOrder > 1;
}

engine::Color GUIGameResult::OrderColor(int order) const {
  if (orderColor.empty()) return engine::Color::white();
  const int at = std::clamp(order - 1, 0, std::min(3, static_cast<int>(orderColor.size()) - 1));
  return orderColor[static_cast<std::size_t>(at)];
}

void GUIGameResult::Start() {
  if (panel) panel->SetActive(false);
  if (RewardRouletteButton) RewardRouletteButton->gameObject().SetActive(false);
  if (ContinueButton) ContinueButton->gameObject().SetActive(false);
  confirmedTopOrder = PlayerNum();

  GSC::Result.OnStart().Subscribe(*this, [this] { engine::Delay::Frames(*this, 1, [this] { ShowResult(); }); });
  GSC::Result.OnEnd().Subscribe(*this, [this] { Clear(); });
  if (SnowScoreMan* score = SnowScoreMan::Instance()) {
    score->OnAddPlayerName.Subscribe(*this, [this](HoldBigBallActor& f) { SetComfirmedOrderData(f); });
  }
  GSC::Result.OnUpdate().Subscribe(*this, [this] {
    // Held still for a player who asked for less motion, as the roulette's rays are.
    if (RouletteButotnIcon && !engine::Motion::reduced()) {
      RouletteButotnIcon->setLocalRotation(
          RouletteButotnIcon->localRotation() *
          engine::Quaternion::Euler(0, 0, kIconTurnPerSecond * engine::Time::deltaTime()));
    }
  });
  if (RewardRouletteButton) {
    RewardRouletteButton->onClick.Subscribe(*this, [] { GSC::ShiftTo(GSC::GUISpiner); });
  }

  if (!rowTemplate) engine::Log::Warning("GUIGameResult has no row template; the ranking stays empty");
  const int rows = PlayerNum();
  for (int i = 0; rowTemplate && orderListBase && i < rows; ++i) {
    auto* row = rowTemplate.Instantiate(orderListBase.get()).GetComponent<RankSortOrder>();
    if (!row) continue;
    row->SetOrder(i + 1, OrderColor(i + 1));
    orders.emplace_back(row);
  }
  for (const auto& row : orders) row->Reset();
  if (!orders.empty() && orders[0]->playerName) gui::NameGlyphs::Add("result row", *orders[0]->playerName);
  if (PlayerKillerName) {
    gui::NameGlyphs::Add("knocked out by", *PlayerKillerName,
                         [](const std::string& name) { return Localized("KILLEDBY", name); });
  }
}

void GUIGameResult::SetComfirmedOrderData(HoldBigBallActor& fighter) {
  confirmedTopOrder -= 1;
  if (confirmedTopOrder < 0) return;
  // A missing row (no template) takes nothing.
  if (static_cast<std::size_t>(confirmedTopOrder) >= orders.size()) return;
  RankSortOrder& row = *orders[static_cast<std::size_t>(confirmedTopOrder)];
  row.SetName(fighter.PlayerName);
  row.SetIcon(fighter.Rank);
  row.SetExp(SnowScoreMan::CalcExp(fighter.killCount, confirmedTopOrder + 1));
  // By name alone: a rival who bears the player's name takes the player's row.
  if (player && fighter.PlayerName == player->PlayerName) {
    playersElement = row;
    row.SetIsPlayer();
  }
}

void GUIGameResult::ShowResult() {
  SnowScoreMan* score = SnowScoreMan::Instance();
  const int order = score ? score->playerOrder : 0;
  const bool killCam = isKillCamMode();
  if (UIforTop) UIforTop->SetActive(!killCam);
  if (UIforUnder2) UIforUnder2->SetActive(killCam);
  if (OrderHeaderText) OrderHeaderText->text = NumToOrderText(order);
  if (OrderHeaderBase) {
    OrderHeaderBase->color = OrderColor(std::clamp(order, 1, 4));
    OrderHeaderBase->sprite = order < 4 ? HeaderImageTop3 : HeaderImageUnder4;
  }
  if (panel) panel->SetActive(true);
  StartCoroutine(RevealButton());
  StartCoroutine(FlyStars());
  if (ExpText) {
    // Appended rather than "+" + …: GCC 12 at -O3 reports a false overlap in that form.
    ExpText->text = "+";
    ExpText->text += std::to_string(score ? score->currentExp : 0);
  }
  if (KillCount) KillCount->text = Localized("KILLNUM", std::to_string(score ? score->KillPerOneGame() : 0));
  if (PlayerKillerName) {
    HoldBigBallActor* killer = player ? player->lastBlowPlayer.get() : nullptr;
    PlayerKillerName->text = killer ? Localized("KILLEDBY", killer->PlayerName) : std::string();
  }
  if (AdController* ads = AdController::Instance()) ads->ShowIntersticialWhenGameEnd([] {});
}

engine::Routine GUIGameResult::RevealButton() {
  co_await engine::Wait::Seconds(kRevealDelaySeconds);
  if (!ContinueButton) co_return;
  engine::Transform& button = ContinueButton->transform();
  button.setLocalScale(0.0f);
  engine::Tween::Scale(button, 1.0f, kButtonPopSeconds);
  ContinueButton->gameObject().SetActive(true);
}

engine::Transform& GUIGameResult::StarParent() {
  if (starParent) return *starParent;
  return panel ? panel->transform() : transform();
}

engine::Vector3 GUIGameResult::StarGoal(engine::Transform& parent) const {
  PhysiqueRank* gauge = PhysiqueRank::Instance();
  if (!gauge) return {};
  engine::Transform& at = gauge->gauge ? gauge->gauge->transform() : gauge->transform();
  return parent.InverseTransformPoint(at.position());
}

engine::Routine GUIGameResult::FlyStars() {
  co_await engine::Wait::Seconds(kRevealDelaySeconds);
  SnowScoreMan* score = SnowScoreMan::Instance();
  if (!starTemplate || !score) co_return;
  engine::Transform& parent = StarParent();
  engine::Vector3 start{};
  if (isKillCamMode()) {
    if (ExpText) start = parent.InverseTransformPoint(ExpText->transform().position());
  } else if (playersElement && orderListBase) {
    start = parent.InverseTransformPoint(orderListBase->parent()
                                             ? orderListBase->parent()->TransformPoint(playersElement->StarPos() +
                                                                                       orderListBase->localPosition())
                                             : playersElement->StarPos() + orderListBase->localPosition());
  }
  const engine::Vector3 goal = StarGoal(parent);

  auto* first = starTemplate.Instantiate(&parent).GetComponent<ShowStarAnimation>();
  if (first) {
    first->gameObject().SetActive(true);
    first->PlayLocal(start, goal);
    const int total = score->Exp();
    first->OnComplete.Subscribe(*this, [total] {
      if (PhysiqueRank* gauge = PhysiqueRank::Instance()) gauge->OnUpdateView(total);
    });
  }
  const int extra = std::clamp(score->currentExp - 1, 0, kMaxExtraStars);
  for (int made = 0; made < extra; ++made) {
    if (auto* star = starTemplate.Instantiate(&parent).GetComponent<ShowStarAnimation>()) {
      star->gameObject().SetActive(true);
      star->PlayLocal(start, goal);
    }
    co_await engine::Wait::NextFrame();
  }
}

void GUIGameResult::Clear() {
  if (panel) panel->SetActive(false);
  if (RewardRouletteButton) RewardRouletteButton->gameObject().SetActive(false);
  if (ContinueButton) ContinueButton->gameObject().SetActive(false);
  confirmedTopOrder = PlayerNum();
  playersElement = nullptr;
  for (const auto& row : orders)
    if (row) row->Reset();
}

void GUIGameResult::OnClickContinueButton() { GSC::ShiftTo(GSC::Back); }

void GUIGameResult::OnClickDoubleExpButton() {
  SnowScoreMan* score = SnowScoreMan::Instance();
  if (!score) return;
  if (ExpText) ExpText->text = "Exp+" + std::to_string(2 * score->currentExp);
  score->AddExp(score->currentExp);
}

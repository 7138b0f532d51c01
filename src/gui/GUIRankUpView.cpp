#include "gui/GUIRankUpView.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Motion.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gui/GUIIconRank.h"
#include "gui/LangManager.h"
#include "match/GameStateController.h"
#include "progress/PhysiqueRank.h"
#include "progress/SnowScoreMan.h"
#include "services/GameSounds.h"

using GSC = GameStateController;

void GUIRankUpView::Start() {
  if (view) view->gameObject().SetActive(false);
  if (BlindForRankUpView) BlindForRankUpView->gameObject().SetActive(false);
  GSC::Title.OnStart().Subscribe(*this, [this] {
    if (rankUpFlag <= 0) return;
    Play(rankUpFlag);
    rankUpFlag = 0;
  });
  if (SnowScoreMan* score = SnowScoreMan::Instance()) {
    score->OnUpdateRank().Subscribe(*this, [this](const int& rank) { SetRankUpView(rank); });
  }
  // The rank heard on subscribing is the one the player already had.
  rankUpFlag = 0;
}

void GUIRankUpView::SetRankUpView(int nextRank) { rankUpFlag = nextRank; }

void GUIRankUpView::Play(int nextRank) {
  if (view) view->gameObject().SetActive(true);
  closing_ = false;
  shownRanks_ = 0;
  StartCoroutine(RankUp(nextRank));
}

void GUIRankUpView::ShowIcon(int rank) {
  ++shownRanks_;
  lastShown_ = rank;
  if (RankIconOfRankUp) {
    GUIIconRank* icons = GUIIconRank::Instance();
    RankIconOfRankUp->sprite = icons ? icons->GetImageFromIdx(rank) : nullptr;
  }
  if (rankNameText) {
    const int r = std::clamp(rank, 0, SnowScoreMan::MaxRank);
    // The tier's name and the step inside it: Silver 2, Legend 4.
    const int tier = std::min(r / 3, 6), step = r - 3 * tier + 1;
    std::string key = SnowScoreMan::RankName(r);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    LangManager* lang = LangManager::GetInstance();
    rankNameText->text = (lang ? lang->GetString(key) : key) + " " + std::to_string(step);
  }
}

engine::Routine GUIRankUpView::RankUp(int nextRank) {
  const float left = kLeftDistance * kUnit;
  SnowScoreMan* score = SnowScoreMan::Instance();
  const int prevRank = score ? score->prevRank : 0;
  GameSounds::Play(GameSounds::kRankUp);

  if (BlindForRankUpView) {
    BlindForRankUpView->gameObject().SetActive(true);
    BlindForRankUpView->alpha = 0;
    engine::UiTween::Fade(*BlindForRankUpView, 1, 0.5f);
  }
  if (view) {
    view->setLocalScale(0.2f);
    engine::Tween::Scale(*view, 1.0f, 0.6f).SetEase(engine::Motion::reduced() ? engine::Ease::OutQuad : engine::Ease::OutBack);
    if (view->parent()) view->setPosition(view->parent()->position());
  }
  ShowIcon(prevRank);
  co_await engine::Wait::Seconds(0.5);

  engine::Transform* icon = RankIconOfRankUp ? &RankIconOfRankUp->transform() : nullptr;
  const engine::Vector3 p0 = icon ? icon->localPosition() : engine::Vector3{};
  if (icon) engine::Tween::LocalMoveX(*icon, -left, 0.25f).SetRelative().SetEase(engine::Ease::InExpo);
  co_await engine::Wait::Seconds(0.5);

  for (int i = 1; i < nextRank - prevRank; ++i) {
    ShowIcon(prevRank + i);
    if (icon) {
      engine::Vector3 at = icon->localPosition();
      at.x += 2 * left;
      icon->setLocalPosition(at);
      engine::Tween::LocalMoveX(*icon, -2 * left, std::max(0.32f - 0.03f * static_cast<float>(i), 0.1f)).SetRelative();
    }
    co_await engine::Wait::Seconds(kStepSeconds);
  }
  co_await engine::Wait::Seconds(0.2);

  ShowIcon(nextRank);
  if (icon) {
    icon->setLocalPosition(p0);
    // The new icon lands with a bounce, or, with reduced motion, simply settles.
    icon->setLocalScale(1.5f);
    engine::Tween::Scale(*icon, 1.0f, 1.0f).SetEase(engine::Motion::reduced() ? engine::Ease::OutQuad : engine::Ease::OutBounce);
  }
}

void GUIRankUpView::OnClickCloseRankUp() {
  // A second press while it shrinks away would start the closing over.
  if (closing_) return;
  closing_ = true;
  if (view) {
    engine::Tween::Scale(*view, 0.2f, 0.5f).SetEase(engine::Ease::InBack);
    PhysiqueRank* gauge = PhysiqueRank::Instance();
    if (gauge) {
      engine::Transform& at = gauge->gauge ? gauge->gauge->transform() : gauge->transform();
      engine::Tween::Move(*view, at.position(), 0.5f).SetEase(engine::Ease::InQuint);
    }
  }
  if (!BlindForRankUpView) {
    if (view) view->gameObject().SetActive(false);
    closing_ = false;
    return;
  }
  engine::UiTween::Fade(*BlindForRankUpView, 1, 0.5f).OnComplete([this] {
    if (BlindForRankUpView) BlindForRankUpView->gameObject().SetActive(false);
    if (view) view->gameObject().SetActive(false);
    closing_ = false;
  });
}

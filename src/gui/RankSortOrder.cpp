#include "gui/RankSortOrder.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gui/GUIGameResult.h"
#include "gui/GUIIconRank.h"
#include "progress/SnowScoreMan.h"

namespace {
std::shared_ptr<const engine::Sprite> IconOf(int rank) {
  GUIIconRank* icons = GUIIconRank::Instance();
  return icons ? icons->GetImageFromIdx(rank) : nullptr;
}
}  // namespace

engine::Vector3 RankSortOrder::StarPos() const {
  const engine::Vector3 exp = expText ? expText->transform().localPosition() : engine::Vector3{};
  return exp + transform().localPosition();
}

void RankSortOrder::Reset() {
  if (Base) {
    Base->sprite = BaseImageForEnemy;
    Base->color = BaseColorForEnemy;
  }
  if (playerName) playerName->text.clear();
  if (expText) expText->text.clear();
  if (rankIcon) rankIcon->color = engine::Color(0, 0, 0, 0);
}

void RankSortOrder::SetIsPlayer() {
  if (Base) {
    Base->sprite = BaseImageForPlayer;
    Base->color = BaseColorForPlayer;
  }
  SnowScoreMan* score = SnowScoreMan::Instance();
  if (rankIcon) rankIcon->sprite = IconOf(score ? score->Rank() : 0);
}

void RankSortOrder::SetOrder(int order, engine::Color color) {
  if (!orderText) return;
  orderText->text = GUIGameResult::NumToOrderText(order);
  orderText->color = order < 4 ? color : engine::Color::white();
}

void RankSortOrder::SetName(const std::string& name) {
  if (playerName) playerName->text = name;
}

void RankSortOrder::SetExp(int exp) {
  if (expText) expText->text = std::to_string(exp);
}

void RankSortOrder::SetIcon(int rank) {
  if (!rankIcon) return;
  rankIcon->sprite = IconOf(rank);
  rankIcon->color = engine::Color::white();
}

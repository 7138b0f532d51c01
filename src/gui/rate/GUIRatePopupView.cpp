/*
 * Turns pointer events on a row of stars into a score and hands it to RateCtrl when the pointer is
 * released. The stars report their index to the handlers, which act only between Show and Hide,
 * and SetRateScore keeps the stored score and the lit stars in step.
 */
#include "gui/rate/GUIRatePopupView.h"

#include <algorithm>

#include "base/InputHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "gui/rate/RateCtrl.h"
#include "gui/rate/StarRateEffect.h"

namespace QelStore::Rate {

void GUIRatePopupView::Awake() {
  for (const auto& star : stars) {
    if (!star) continue;
    star->onPointerDown.Subscribe(*this, [this](int i) { OnPointerDownAtStar(i); });
    star->onPointerEnter.Subscribe(*this, [this](int i) { OnPointerEnterAtStar(i); });
    star->onPointerUp.Subscribe(*this, [this](int i) { OnPointerUpAtStar(i); });
    star->onPointerExit.Subscribe(*this, [this](int i) { OnPointerExitAtStar(i); });
  }
  SetRateScore(MinRateScore, false);
  if (canvas) {
    // The reference resolution is chosen once, from the screen's shape at this moment; turning the
    // device later does not change it.
    const bool portrait = engine::Screen::width() < engine::Screen::height();
    canvas->referenceResolution = portrait ? engine::Vector2{900, 1600} : engine::Vector2{1600, 900};
  }
  QelBase::InputHelper::CreateEventSystem(-1);
}

void GUIRatePopupView::Show(const std::string& title) {
  isAvailable = true;
  gameObject().SetActive(true);
  if (titleLabel) titleLabel->text = title;
}

void GUIRatePopupView::Hide() {
  // The flags are cleared as well as the object destroyed, so star events that still arrive are
  // ignored.
  isAvailable = false;
  isSelecting = false;
  engine::Destroy(gameObject());
}

void GUIRatePopupView::PostponeToRate() {
  if (!isAvailable) return;
  RateCtrl::Instance()->SetState(RateCtrl::RateState::Unrated, 0);
  Hide();
}

void GUIRatePopupView::SetRateScore(int rate, bool animate) {
  rate = std::min(rate, MaxRateScore);
  // Keeps the score within 1 to 5: 0 or a negative rate becomes 1, and 9 becomes 5. A score of 3
  // then lights the stars at positions 0, 1 and 2.
  rateScore_ = rate >= 2 ? rate : MinRateScore;
  for (std::size_t k = 0; k < stars.size(); ++k) {
    StarRateEffect* star = stars[k].get();
    if (!star) continue;
    if (static_cast<int>(k) < rateScore_) {
      star->Activate(activeSprite, activeColor, animate);
    } else {
      star->SetSprite(inactiveSprite, inactiveColor);
      star->isActive = false;
    }
  }
}

void GUIRatePopupView::OnPointerDownAtStar(int i) {
  if (!isAvailable) return;
  isSelecting = true;
  // Star indices start at 0 and scores at 1.
  SetRateScore(i + 1, true);
}

void GUIRatePopupView::OnPointerEnterAtStar(int i) {
  if (!isAvailable || !isSelecting) return;
  SetRateScore(i + 1, true);
}

void GUIRatePopupView::OnPointerUpAtStar(int) {
  if (!isAvailable) return;
  isSelecting = false;
  // Sends the score last lit, not the index of the star released on.
  RateCtrl::Instance()->Rate(rateScore_);
  Hide();
}

void GUIRatePopupView::OnPointerExitAtStar(int) {}

}  // namespace QelStore::Rate

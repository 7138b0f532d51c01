/*
 * Queues achievements that unlock a character and shows them one at a time on a sliding panel.
 * OpenAchievePopup fills the queue, ShowNext takes from it, and the end of each slide out calls
 * ShowNext again until the queue is empty or the game state forbids popups. The flag showing_
 * keeps a second chain from starting, and entering the title restarts a queue that was held back.
 */
#include "gui/UIPopupAchieve.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/GUISkin.h"
#include "match/GameStateController.h"
#include "services/GameSounds.h"
#include "ucenter/AchievementSystem.h"
#include "ucenter/GameAchieveMan.h"
#include "ucenter/SkinThumbnails.h"

void UIPopupAchieve::Start() {
  started_ = true;
  engine::GameObject* panel = popup ? popup.get() : &gameObject();
  if (auto* rect = panel->GetComponent<engine::RectTransform>()) {
    // The rest place is read before any slide moves the panel; every later height is counted from
    // it.
    defPos = {rect->anchoredPosition().x, rect->anchoredPosition().y, 0};
  } else {
    defPos = panel->transform().localPosition();
  }
  // Only a separate panel is hidden. Without one this object is itself the panel and must stay
  // active, because OpenAchievePopup ignores requests while inactive.
  if (popup) popup->SetActive(false);
  if (GameAchieveMan* catalogue = GameAchieveMan::Instance())
    catalogue->OnOpenAchievePopup.Subscribe(*this, [this](AchieveUnit& unit) { OpenAchievePopup(unit); });
  GameStateController::Title.OnStart().Subscribe(*this, [this] {
    if (!showing_) ShowNext();
  });
}

void UIPopupAchieve::OpenAchievePopup(AchieveUnit& achievement) {
  if (!isActiveAndEnabled()) return;
  GUISkin* skins = GUISkin::IsInstantiated() ? GUISkin::Instance() : nullptr;
  const GUISkin::SkinUIData* page = skins ? skins->GetSkinFromAchievement(achievement) : nullptr;
  if (!page) return;
  // Holds the shared pointer from the skin page instead of the reference passed in, so the
  // achievement stays alive while it waits.
  queue_.push_back(page->achievement);
  if (!showing_) ShowNext();
}

void UIPopupAchieve::SetRise(float y) {
  engine::GameObject* panel = popup ? popup.get() : &gameObject();
  if (auto* rect = panel->GetComponent<engine::RectTransform>()) {
    rect->setAnchoredPosition({defPos.x, y});
  } else {
    panel->transform().setLocalPosition({defPos.x, y, defPos.z});
  }
}

void UIPopupAchieve::ShowNext() {
  using GSC = GameStateController;
  // During the result or the roulette the queue is kept as it is; only the showing state is
  // cleared.
  if (queue_.empty() || GSC::NowStateIs(GSC::Result) || GSC::NowStateIs(GSC::GUISpiner)) {
    showing_ = false;
    current_ = nullptr;
    return;
  }
  std::shared_ptr<AchieveUnit> next = queue_.front();
  queue_.pop_front();
  Show(next);
}

void UIPopupAchieve::Show(const std::shared_ptr<AchieveUnit>& achievement) {
  showing_ = true;
  current_ = achievement;
  GameSounds::Play(GameSounds::kAchievement);
  GUISkin* skins = GUISkin::IsInstantiated() ? GUISkin::Instance() : nullptr;
  const GUISkin::SkinUIData* page = skins ? skins->GetSkinFromAchievement(*achievement) : nullptr;
  if (skinPicture) {
    skinPicture->sprite = page && page->skin ? QelBase::UCenter::SkinThumbnails::Get(*page->skin) : nullptr;
    // Without a picture (no painter) there is nothing to show in its place.
    skinPicture->setEnabled(static_cast<bool>(skinPicture->sprite));
  }
  if (descriptionText) descriptionText->text = achievement->Description;
  engine::GameObject* panel = popup ? popup.get() : &gameObject();
  panel->SetActive(true);

  // From the same height every time, wherever a slide was cut off.
  SetRise(defPos.y + kRise);
  // The getter checks this reference because the panel may be destroyed while a tween still holds
  // it.
  engine::Ref<engine::GameObject> target = panel;
  auto getY = [target] {
    if (!target) return 0.0f;
    if (auto* rect = target->GetComponent<engine::RectTransform>()) return rect->anchoredPosition().y;
    return target->transform().localPosition().y;
  };
  auto setY = [this](float y) { SetRise(y); };
  engine::Tween::To(*panel, getY, setY, defPos.y, kSlideSeconds).SetEase(engine::Ease::OutBack);
  // Both tweens start now, and the delay counts from here: in by 0.6 s, at rest until 3.5 s, gone
  // at 4.1 s.
  engine::Tween::To(*panel, getY, setY, defPos.y + kRise, kSlideSeconds)
      .SetEase(engine::Ease::InBack)
      .SetDelay(kShowSeconds)
      .OnComplete([this, target] {
        // Hidden before ShowNext, which may activate the same panel at once for the next
        // achievement; the other order would hide that one.
        if (popup && target) popup->SetActive(false);
        ShowNext();
      });
}

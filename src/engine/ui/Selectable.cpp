#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Audio.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { Refresh(true); }

void Selectable::OnDisable() {
  pointerInside_ = pointerDown_ = selected_ = false;
  shown_ = false;
  if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->CrossFadeColor(Color::white(), 0);
}

void Selectable::setInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  if (!interactable && EventSystem::current() && EventSystem::current()->currentSelectedGameObject() == &gameObject()) {
    EventSystem::current()->SetSelectedGameObject(nullptr);
  }
  Refresh(false);
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (Transform* t = &transform(); t; t = t->parent()) {
    if (!CanvasGroup::AnyEnabledOn(t->gameObject())) continue;
    for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!group->isActiveAndEnabled()) continue;
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  if (EventSystem* system = EventSystem::current(); system && IsInteractable()) system->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerEnter(const PointerEventData& /*eventData*/) {
  pointerInside_ = true;
  Refresh(false);
}

void Selectable::OnPointerExit(const PointerEventData& /*eventData*/) {
  pointerInside_ = false;
  Refresh(false);
}

void Selectable::OnPointerDown(const PointerEventData& /*eventData*/) {
  if (IsInteractable()) Select();
  pointerDown_ = true;
  Refresh(false);
}

void Selectable::OnPointerUp(const PointerEventData& /*eventData*/) {
  pointerDown_ = false;
  Refresh(false);
}

void Selectable::OnSelect() {
  selected_ = true;
  Refresh(false);
}

void Selectable::OnDeselect() {
  selected_ = false;
  Refresh(false);
}

void Selectable::Update() {
  // A group above may lock or free the control at any time; the tint follows.
  Refresh(false);
  if (Graphic* g = targetGraphic.get(); g && g->crossFading()) g->AdvanceCrossFade(Time::unscaledDeltaTime());
}

void Selectable::Refresh(bool instant) {
  if (!isActiveAndEnabled()) return;
  const SelectionState state = currentSelectionState();
  if (shown_ && state == shownState_) return;
  const bool first = !shown_;
  shown_ = true;
  shownState_ = state;
  DoStateTransition(state, instant || first);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color tint = colors.normalColor;
  switch (state) {
    case SelectionState::Normal: tint = colors.normalColor; break;
    case SelectionState::Highlighted: tint = colors.highlightedColor; break;
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Selected: tint = colors.selectedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
  }
  tint = {tint.r * colors.colorMultiplier, tint.g * colors.colorMultiplier, tint.b * colors.colorMultiplier,
          tint.a * colors.colorMultiplier};
  g->CrossFadeColor(tint, instant ? 0 : colors.fadeDuration);
}

void Button::OnPointerClick(const PointerEventData& /*eventData*/) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (!clickSound.empty()) Audio::Play(clickSound, 1, 1, {0.05f, 0.03f});
  onClick.Invoke();
}

}  // namespace engine

#include "gui/TabButtonActor.h"

#include "gui/GUIBtnEffectToggle.h"

void TabButtonActor::Init(engine::ReactiveProperty<std::int32_t>& setting) {
  engine::ReactiveProperty<std::int32_t>* bound = &setting;
  for (std::size_t k = 0; k < buttons.size(); ++k) {
    GUIBtnEffectToggle* button = buttons[k].get();
    if (!button) continue;
    button->onClick.Subscribe(*this, [this, bound, button, k] {
      bound->SetValue(static_cast<std::int32_t>(k));
      ChangeState(*button);
    });
  }
  const std::int32_t value = setting.Value();
  // A stored value from another build may name a tab that is not there: then none is selected.
  if (value >= 0 && static_cast<std::size_t>(value) < buttons.size() && buttons[static_cast<std::size_t>(value)]) {
    ChangeState(*buttons[static_cast<std::size_t>(value)]);
  } else {
    for (auto& button : buttons)
      if (button) button->ChangeContents(false);
  }
}

void TabButtonActor::ChangeState(GUIBtnEffectToggle& clicked) {
  for (auto& button : buttons)
    if (button) button->ChangeContents(false);
  clicked.ChangeContents(true);
}

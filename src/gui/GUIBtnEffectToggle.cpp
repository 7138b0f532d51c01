#include "gui/GUIBtnEffectToggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void GUIBtnEffectToggle::Init(engine::ReactiveProperty<bool>& state) {
  engine::ReactiveProperty<bool>* setting = &state;
  onClick.Subscribe(*this, [this, setting] {
    setting->SetValue(!setting->Value());
    ChangeContents(setting->Value());
  });
  ChangeContents(state.Value());
}

void GUIBtnEffectToggle::ChangeContents(bool on) {
  shownOn_ = on;
  if (engine::GameObject* contents = ContentsOfOn.get()) contents->SetActive(on);
  if (engine::GameObject* contents = ContentsOfOff.get()) contents->SetActive(!on);
  if (engine::Image* image = Base.get()) image->color = on ? OnColorBase : OffColorBase;
  if (engine::Image* image = Cap.get()) image->color = on ? OnColorCap : OffColorCap;
}

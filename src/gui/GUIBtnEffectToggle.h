#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/rx/ReactiveProperty.h"
#include "gui/widgets/GUIBtnEffect.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// A two-state button bound to a boolean setting: each click flips the setting and shows the
// contents and colours of the new state on the button's base and cap.
class GUIBtnEffectToggle : public QelGUI::GUIBtnEffect {
 public:
  engine::Ref<engine::GameObject> ContentsOfOn;
  engine::Ref<engine::GameObject> ContentsOfOff;
  engine::Color OnColorCap = engine::Color::white();
  engine::Color OnColorBase = engine::Color::white();
  engine::Color OffColorCap = engine::Color::white();
  engine::Color OffColorBase = engine::Color::white();

  // Binds the toggle to `state`, which must outlive it (settings live for the run).
  void Init(engine::ReactiveProperty<bool>& state);
  void ChangeContents(bool on);
  // The state last shown.
  bool shownOn() const { return shownOn_; }

 private:
  bool shownOn_ = false;
};

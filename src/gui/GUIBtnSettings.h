#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class GUIBtnEffectToggle;
class TabButtonActor;

// The settings panel: the vibration, sound, music and reduced motion switches, the text size and
// render quality tabs, all bound to the game configuration, and a way back to the title. Shown while the settings state is current.
class GUIBtnSettings : public engine::Component {
 public:
  engine::Ref<engine::Button> BackButton;
  engine::Ref<GUIBtnEffectToggle> VibrationButton;
  engine::Ref<GUIBtnEffectToggle> SoundButton;
  engine::Ref<GUIBtnEffectToggle> MusicButton;
  engine::Ref<GUIBtnEffectToggle> ReducedMotionButton;
  engine::Ref<TabButtonActor> TextSizeTab;
  engine::Ref<TabButtonActor> QualityTab;
  // What is shown and hidden; the panel's own object when not set.
  engine::Ref<engine::GameObject> panel;

 protected:
  void Start() override;

 private:
  engine::GameObject& Panel();
};

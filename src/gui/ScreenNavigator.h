#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class RectTransform;
class Selectable;
}  // namespace engine

// The keyboard and a controller on the screens: the arrow keys, WASD or the pad move the
// selection to the nearest button in that direction, Enter (or the pad's A) presses the
// selected button, or the screen's default one when none is selected, and Escape (the back
// key) presses the screen's back button. A screen names its default and back buttons with the
// marks below; the topmost screen showing one wins. While the keys lead, a frame is drawn around
// the selected button; when another screen comes to the top the selection moves to its default
// button, so that Enter never presses a button of the screen left behind.
class ScreenNavigator : public engine::Component {
 public:
  // Drawn around the selected button while the keys lead (scene content): an element on a
  // canvas of its own, above the screens.
  engine::Ref<engine::RectTransform> selectionFrame;
  static constexpr float kFramePadding = 14;  // canvas units around the button
  // Marks on a button's object.
  class DefaultButton : public engine::Component {};
  // A back button also sounds as a step back rather than a press.
  class BackButton : public engine::Component {
   protected:
    void Awake() override;
  };

  // The default or back button of the topmost screen showing one, or null.
  static engine::Selectable* CurrentDefault();
  static engine::Selectable* CurrentBack();
  // The active, interactable button of this object name, or null.
  static engine::Selectable* FindButton(std::string_view name);
  // Where a button is on the screen (pixels, y up): its rectangle's centre.
  static engine::Vector2 ScreenCentre(const engine::Selectable& button);
  // The button is shown, pressable and not covered by a screen drawn over it.
  static bool IsPressable(const engine::Selectable& button);
  // Presses a button the way the keyboard does: a click without the pointer.
  static void Submit(engine::Selectable& button);

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  void Move(engine::Vector2 direction);

  bool keysLead_ = false;  // the last press was a key's, not the pointer's
  engine::Ref<engine::Selectable> lastDefault_;
};

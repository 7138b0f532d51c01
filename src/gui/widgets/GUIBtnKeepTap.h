#pragma once

#include "engine/core/Component.h"
#include "engine/rx/Event.h"
#include "engine/ui/EventSystem.h"

namespace QelGUI {

// Tells a long press on its element: held for InputHelper::LongPressInterval seconds of game
// time, it raises onLongPress once and stops counting until the next press. Releasing earlier
// raises nothing. Put it beside a graphic that catches the pointer.
class GUIBtnKeepTap : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Event<> onLongPress;
  bool isPressed = false;
  float pressedTime = 0;  // seconds held so far

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;

 protected:
  void Update() override;
};

}  // namespace QelGUI

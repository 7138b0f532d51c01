#include "gui/widgets/GUIBtnKeepTap.h"

#include "base/InputHelper.h"
#include "engine/core/Time.h"

namespace QelGUI {

void GUIBtnKeepTap::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
  isPressed = true;
  pressedTime = 0;
}

void GUIBtnKeepTap::OnPointerUp(const engine::PointerEventData& /*eventData*/) { isPressed = false; }

void GUIBtnKeepTap::Update() {
  if (!isPressed || engine::Time::time() < pressedTime) return;
  pressedTime += engine::Time::deltaTime();
  if (pressedTime >= QelBase::InputHelper::LongPressInterval) {
    // Cleared before raising: a listener that presses again starts a fresh count.
    isPressed = false;
    onLongPress.Invoke();
  }
}

}  // namespace QelGUI

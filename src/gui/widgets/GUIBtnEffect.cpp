#include "gui/widgets/GUIBtnEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace QelGUI {
namespace {

// The body's shade against the cap: every channel darker by kDarken, then blue and alpha
// given back kBlueLift.
constexpr float kDarken = 0.2f;
constexpr float kBlueLift = 0.13f;
// The cap's height above the body while held: just off it, so its edge still shows.
constexpr float kDownedHeight = 1.5f;

}  // namespace

void GUIBtnEffect::Start() {
  engine::Button::Start();
  CapDefaultPos = {0, Depth, 0};
  CapDownedPos = {0, kDownedHeight, 0};
}

void GUIBtnEffect::SetColor(engine::Color color) {
  if (Cap) Cap->color = color;
  if (Base) {
    Base->color = {color.r - kDarken, color.g - kDarken, color.b - kDarken + kBlueLift,
                   color.a - kDarken + kBlueLift};
  }
}

void GUIBtnEffect::OnPointerDown(const engine::PointerEventData& eventData) {
  engine::Button::OnPointerDown(eventData);
  PlaceCap(CapDownedPos);
}

void GUIBtnEffect::OnPointerUp(const engine::PointerEventData& eventData) {
  engine::Button::OnPointerUp(eventData);
  PlaceCap(CapDefaultPos);
}

void GUIBtnEffect::OnPointerExit(const engine::PointerEventData& eventData) {
  engine::Button::OnPointerExit(eventData);
  PlaceCap(CapDefaultPos);
}

void GUIBtnEffect::PlaceCap(engine::Vector3 position) {
  if (Cap) Cap->transform().setLocalPosition(position);
}

}  // namespace QelGUI

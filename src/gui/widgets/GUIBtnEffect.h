#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace QelGUI {

// A push button drawn as two layers: a body (`Base`) and a top (`Cap`) that stands `Depth`
// above it and sinks onto it while the button is held. The cap rises again as soon as the
// pointer is released or slides off, whatever the button makes of the press.
class GUIBtnEffect : public engine::Button {
 public:
  engine::Ref<engine::Image> Base;
  engine::Ref<engine::Image> Cap;
  float Depth = 30;  // the cap's rest height above the body, pixels
  engine::Vector3 CapDefaultPos;
  engine::Vector3 CapDownedPos;

  // The cap takes `color`; the body a darker shade of it, a little bluer and more opaque than
  // plain darkening would make it, so that the two layers read as one solid piece.
  void SetColor(engine::Color color);

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnPointerExit(const engine::PointerEventData& eventData) override;

 protected:
  void Start() override;

 private:
  void PlaceCap(engine::Vector3 position);
};

}  // namespace QelGUI

#include "combat/input/NewbieSwipeCtrlView.h"

#include <cmath>

#include "combat/input/IRimeholtInput.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void NewbieSwipeCtrlView::LateUpdate() {
  if (!input || !arrawRig) return;
  const engine::Vector3 d = input->Direction();
  const float length = d.magnitude();
  const bool pushed = length > 0;
  arrawRig->setLocalRotationZ(pushed ? std::atan2(d.z, d.x) * engine::Mathf::Rad2Deg : 90.0f);
  if (arraw) {
    const float width = pushed ? arrawRig->sizeDelta.x : 0.0f;
    arraw->transform().setLocalPosition({length * width * 0.5f, 0, 0});
  }
}

#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips everything under its object to the object's rectangle on screen (its axis-aligned
// bounds when turned): graphics wholly outside it are not drawn, graphics across its edge draw
// with a clip rectangle, and the pointer reaches neither outside it. Masks nest by
// intersection.
class RectMask2D : public Component {
 public:
  // Pixels of the rectangle left out on each side (canvas units).
  float paddingLeft = 0, paddingBottom = 0, paddingRight = 0, paddingTop = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

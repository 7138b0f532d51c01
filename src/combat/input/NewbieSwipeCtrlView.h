#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class IRimeholtInput;
namespace engine {
class RectTransform;
}

// Shows a steering input as an arrow: the rig turns toward the stick's direction on the screen
// and the arrow slides out along the rig's x by half the rig's width times the stick's length.
class NewbieSwipeCtrlView : public engine::Component {
 public:
  engine::Ref<IRimeholtInput> input;
  engine::Ref<engine::RectTransform> arrawRig;
  engine::Ref<engine::RectTransform> arraw;

 protected:
  // After the input's frame step, so the arrow shows this frame's stick.
  void LateUpdate() override;
};

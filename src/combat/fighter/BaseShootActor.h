#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class HoldBigBallActor;

// Makes the player's fighter launch its ball when the finger (or mouse button) is lifted
// during play.
class BaseShootActor : public engine::Component {
 public:
  engine::Ref<HoldBigBallActor> player;  // the fighter on the same object

 protected:
  void Start() override;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class NewbieSwipeCtrl;
namespace engine {
class GameObject;
}

// The marker in the world that turns toward the player's steering direction while the fighter
// is placed and playing; it faces the start heading again at each title.
class SnowInputDirector : public engine::Component {
 public:
  static constexpr float kTitleHeading = 135.0f;

  engine::Ref<NewbieSwipeCtrl> input;
  engine::Ref<engine::GameObject> target;  // kept for the scene's sake; nothing reads it

 protected:
  void Start() override;

 private:
  void Turn();
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ConfettiBurst;
namespace engine {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace engine

// The victory overlay: while the player stands alone on the field a header drops in, large and
// clear at first, the confetti rains, and 3 s after the win the result screen follows. The
// confetti goes on over the result screen until the title.
class GUIGameSuccess : public engine::Component {
 public:
  static constexpr float kHeaderSeconds = 0.4f;
  static constexpr float kHeaderStartScale = 3;
  static constexpr float kResultAfterSeconds = 3;

  engine::Ref<ConfettiBurst> Confetti;
  engine::Ref<engine::CanvasGroup> HeaderCanvasGroup;
  engine::Ref<engine::Transform> HeaderTransform;
  // What is shown and hidden; the component's own object stays active to hear the states.
  engine::Ref<engine::GameObject> panel;

 protected:
  void Start() override;

 private:
  void Show();
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The countdown: a ready sign while the fighters stand, the shift to the match 2 s after it
// began, and a go sign that goes 1 s into the match together with the whole screen.
class GUICountDown : public engine::Component {
 public:
  static constexpr float ReadyGrowSeconds = 0.7f;
  static constexpr float GoGrowSeconds = 0.3f;
  static constexpr float CountDownSeconds = 2.0f;
  static constexpr float GoShownSeconds = 1.0f;
  static constexpr float StartScale = 0.1f;

  engine::Ref<engine::Transform> ReadyText;
  engine::Ref<engine::Transform> GoText;
  engine::Ref<engine::GameObject> TutorialViewer;
  // Whether each countdown shows TutorialViewer (a replay shows it as its match did).
  bool showTutorial = true;
  // What is shown and hidden.
  engine::Ref<engine::GameObject> panel;

 protected:
  void Start() override;

 private:
  engine::Routine ShiftToGameLater(int serial);
  engine::Routine HideLater(int serial);
  engine::Routine Ticks(int serial);
  int serial_ = 0;
};

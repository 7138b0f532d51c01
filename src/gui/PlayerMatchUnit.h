#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}
class SkinModel;

// A stand-alone fighter slot: a rank icon and the fighter's model standing in it, opened with
// a vertical pop.
class PlayerMatchUnit : public engine::Component {
 public:
  static constexpr float OpenSeconds = 0.2f;

  engine::Ref<engine::Image> rankIcon;

  // The model becomes a child of the slot, set at its standing pose.
  void SetModel(SkinModel& modelInstance);
  void Open();
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class HoldBigBallActor;
namespace engine {
class Camera;
class Text;
}  // namespace engine

// The edge-of-screen pointer to one rival: hidden while the rival is on screen or gone,
// otherwise at the nearest point of the screen's edge, its "▲" turned from the screen's centre
// toward the rival. The object it sits on is the pointer (a screen element).
class NewbieDirHelper : public engine::Component {
 public:
  static constexpr engine::Vector3 kGonePosition{-10000, -10000, -10000};
  static constexpr engine::Vector3 kOnScreenPosition{-1000, -1000, 0};

  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Text> nameText;
  engine::Ref<HoldBigBallActor> target;

  void Init(HoldBigBallActor& player, engine::Color color);
  void UpdatePosition();
};

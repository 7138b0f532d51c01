#include "combat/input/NewbieIntroduceMove.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void NewbieIntroduceMove::Update() {
  constexpr float kTurn = 2 * engine::Mathf::PI;
  t += animationSpeed;
  if (t > kTurn) t -= kTurn;
  if (!Finger) return;
  const float s = std::sin(t);
  Finger->transform().setLocalPosition({s * std::fabs(s) * width, std::sin(2 * t) * height, 0});
}

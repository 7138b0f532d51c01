#include "combat/player/NewbieDirHelper.h"

#include <cmath>

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

using engine::Mathf::Clamp;
using engine::Mathf::Rad2Deg;

void NewbieDirHelper::Init(HoldBigBallActor& player, engine::Color color) {
  target = player;
  if (!nameText) return;
  nameText->text = "▲\n" + player.PlayerName;
  nameText->color = color;
}

void NewbieDirHelper::UpdatePosition() {
  engine::Transform& pointer = transform();
  // Without a camera there is no screen position to point from.
  if (!target || target->isDead || !camera) {
    pointer.setPosition(kGonePosition);
    return;
  }
  const engine::Vector3 seen = camera->WorldToScreenPoint(target->transform().position());
  const float a = seen.x, b = seen.y;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const float angle = std::atan2(w / 2 - a, b - h / 2) * Rad2Deg;
  if (a > 0 && a < w && b > 0 && b < h) {
    pointer.setPosition(kOnScreenPosition);
  } else {
    pointer.setPosition({Clamp(a, 0.0f, w), Clamp(b, 0.0f, h), 0});
  }
  pointer.setRotation(engine::Quaternion::Euler(0, 0, angle));
}

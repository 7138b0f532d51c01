#include "gui/PlayNameAnchorLabel.h"

#include <algorithm>

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/GUIIconRank.h"

namespace {
std::uint64_t labelBindings = 0;
}  // namespace

std::uint64_t PlayNameAnchorLabel::bindings() { return labelBindings; }

void PlayNameAnchorLabel::SetPlayer(HoldBigBallActor& player) {
  ++labelBindings;
  Player = player;
  Target = player.transform();
  if (text) text->text = player.PlayerName;
  if (rankIcon) {
    GUIIconRank* icons = GUIIconRank::Instance();
    rankIcon->sprite = icons ? icons->GetImageFromIdx(player.Rank) : nullptr;
  }
}

void PlayNameAnchorLabel::UpdatePosition() {
  engine::Transform& self = transform();
  if (!Player || Player->isDead || !Target || !Camera) {
    self.setPosition(kGonePosition);
    return;
  }
  const engine::Vector3 seen = Camera->WorldToScreenPoint(Target->position());
  // World positions on a screen canvas are screen pixels; the lift follows the canvas's scale so
  // that it looks the same on every screen.
  if (!canvas_) canvas_ = gameObject().GetComponentInParent<engine::Canvas>();
  const float scale = canvas_ ? canvas_->rootCanvas()->scaleFactor() : 1.0f;
  self.setPosition(KeptInside(engine::Screen::safeArea(), seen, scale));
}

engine::Vector3 PlayNameAnchorLabel::KeptInside(engine::Rect area, engine::Vector3 seen, float scale) const {
  const engine::Vector3 at{seen.x, seen.y + kHeightAbove * scale, 0};
  const auto* rt = gameObject().GetComponent<engine::RectTransform>();
  if (!rt) return at;
  const engine::Vector2 size = rt->sizeDelta * scale;
  // A fighter on the screen, or less than a label's size beyond its edge, keeps its whole label
  // on the screen and clear of cut-outs; one farther out (or behind the camera) has its edge
  // pointer instead.
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  const bool near = seen.z > 0 && seen.x >= -size.x && seen.x <= w + size.x && seen.y >= -size.y && seen.y <= h + size.y;
  if (!near) return kGonePosition;
  const float left = at.x - rt->pivot.x * size.x, bottom = at.y - rt->pivot.y * size.y;
  const float shiftX = std::clamp(left, area.x, std::max(area.x, area.x + area.width - size.x)) - left;
  const float shiftY = std::clamp(bottom, area.y, std::max(area.y, area.y + area.height - size.y)) - bottom;
  return {at.x + shiftX, at.y + shiftY, 0};
}

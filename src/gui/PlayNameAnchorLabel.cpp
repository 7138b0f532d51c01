#include "gui/PlayNameAnchorLabel.h"

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gui/GUIIconRank.h"

void PlayNameAnchorLabel::SetPlayer(HoldBigBallActor& player) {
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
  const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
  self.setPosition({seen.x, seen.y + kHeightAbove * scale, 0});
}

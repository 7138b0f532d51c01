#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/platform/Screen.h"

class HoldBigBallActor;
namespace engine {
class Camera;
class Canvas;
class Image;
class Text;
class Transform;
}  // namespace engine

// The name label over one fighter: its name and rank icon, kept a little above the fighter's
// place on the screen. The HUD binds it to a fighter at each countdown and places it at each
// physics step; name and icon are taken at binding only, so a rank won during the match shows
// from the next match on.
class PlayNameAnchorLabel : public engine::Component {
 public:
  // Far off any screen: where a label without a living fighter waits.
  static constexpr engine::Vector3 kGonePosition{-10000, -10000, -10000};
  // How far above the fighter's projected place the label stands, in reference pixels (screen
  // pixels on a screen of the reference size).
  static constexpr float kHeightAbove = 140;

  engine::Ref<engine::Camera> Camera;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> rankIcon;
  engine::Ref<HoldBigBallActor> Player;
  engine::Ref<engine::Transform> Target;

  void SetPlayer(HoldBigBallActor& player);
  // Changes whenever a label is given another fighter: a lookup kept from before is stale.
  static std::uint64_t bindings();
  // Puts the label over its fighter, or off screen when it has none or the fighter has fallen
  // for good. Near the screen's edge the whole label is kept inside the safe area; a fighter
  // well outside the screen has no label there, its edge pointer shows where it is.
  void UpdatePosition();

 private:
  engine::Vector3 KeptInside(engine::Rect area, engine::Vector3 seen, float scale) const;

  engine::Ref<engine::Canvas> canvas_;
};

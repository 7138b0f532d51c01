#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "gfx/Png.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

namespace gfx {

class UiRenderer;

// Pictures of 3D models for the interface: the subtree of a model drawn off screen, lit as a
// model under a screen element is, into a framebuffer of its own on a transparent ground, and
// read back. Needs the renderer's current context; the caller's framebuffer and viewport are
// put back afterwards.
class ModelSnapshot {
 public:
  explicit ModelSnapshot(UiRenderer& ui) : ui_(ui) {}

  // `root` is centred in a width x height picture, `pixelsPerUnit` pixels per world unit,
  // turned by `rotation` about its own position. Rows from the top, straight alpha.
  Image Take(const engine::GameObject& root, int width, int height, float pixelsPerUnit,
             engine::Quaternion rotation = engine::Quaternion::identity());
  // The same picture as a sprite of its own texture, for an Image to show.
  std::shared_ptr<const engine::Sprite> TakeSprite(const engine::GameObject& root, int width, int height,
                                                   float pixelsPerUnit, engine::Quaternion rotation);

 private:
  UiRenderer& ui_;
};

}  // namespace gfx

#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Texture.h"

namespace engine {

// A named picture cut from a texture (usually one of the game's sprite atlases).
struct Sprite {
  std::string name;
  std::shared_ptr<const Texture2D> texture;
  Rect rect;  // the picture in the texture, pixels, x right and y down from the top-left
  // Widths of the 9-slice borders in pixels; zero where the picture simply stretches.
  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
  } border;
  Vector2 size() const { return {rect.width, rect.height}; }
};

}  // namespace engine

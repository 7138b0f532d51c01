#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
struct CanvasTree;
}

// The root of a screen: a screen-space overlay drawn over the 3D scene. A root canvas covers the
// whole screen: each layout it sets its own rectangle to the screen size divided by its scale
// factor (from a CanvasScaler on the same object, else 1), scales itself by that factor and
// centres itself on the screen, so that everything under it works in reference pixels while its
// world positions are screen pixels. Its parent, if any, must sit at the origin unscaled.
//
// Canvases draw in ascending `sortOrder`, equal orders in hierarchy order; within a canvas
// elements draw in hierarchy order (the later on top). A canvas under another one draws in its
// place among its parent's elements, unless it overrides sorting: then it sorts with the root
// canvases by its own order. Each canvas keeps what it drew and rebuilds only what changed.
class Canvas final : public Component {
 public:
  int sortOrder = 0;
  bool overrideSorting = false;  // for a canvas under another one

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  bool isRootCanvas() const;
  // The outermost canvas above this one (itself when it is a root).
  Canvas* rootCanvas() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct detail::CanvasTree;
  float scaleFactor_ = 1;
};

// Sets the scale factor of the canvas on its object from the screen size.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode {
    ConstantPixelSize,    // `scaleFactor` as given
    ScaleWithScreenSize,  // the reference resolution fitted to the screen
  };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080, 1920};  // portrait phone
  // 0 fits the reference width to the screen width, 1 the heights, between them a blend on a
  // logarithmic scale (so that 0.5 splits a doubling evenly).
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // for ConstantPixelSize

  // The factor for a screen of this size.
  float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace engine

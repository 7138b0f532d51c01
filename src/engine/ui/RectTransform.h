#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace detail {
struct CanvasTree;
}

// The rectangle of a screen element. Screen elements hang under a screen-space root that sits
// at the world origin with unit scale and no rotation (a root Canvas places itself so), so an
// element's world position is its place on the screen in pixels (y up from the bottom edge, as
// engine::Screen) and a rotation about z turns it on the screen (a positive angle turns +x
// toward +y).
//
// Anchors are fractions of the parent's rectangle: the element's corners keep their distance
// from the anchor points, so anchors apart make an element stretch with its parent. The size
// is the anchors' span plus `sizeDelta`; the anchored position is the pivot's offset from the
// anchor reference point (the anchors' span at the pivot fraction). With the default anchors
// and pivot (all 0.5) the reference point is the parent's centre, and a parent without a
// rectangle is a point at its own origin, so there the anchored position is the local position.
//
// The local position of the transform stays the truth about where the element is: the
// reference point it was last expressed against is kept, and when the parent's size or the
// anchors move the reference, the element is carried along with it (lazily, at the next read
// of the anchored position or the next layout of its canvas).
class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 sizeDelta{100, 100};  // the size beyond the anchors' span, pixels
  Vector2 pivot{0.5f, 0.5f};    // the point of the rectangle that its position names, 0..1
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // The element catches the pointer even without a graphic: a press inside it is a press on the
  // interface, not on the world behind it.
  bool raycastTarget = false;

  RectTransform();
  ~RectTransform() override;
  // Every element made and not yet destroyed, in the order they were made, whatever its scene:
  // lookups that run every frame walk this rather than every component of the scene.
  static const std::vector<RectTransform*>& All();

  Vector2 anchoredPosition() const;
  void setAnchoredPosition(Vector2 position);
  // The lower-left and upper-right corners relative to their anchors.
  Vector2 offsetMin() const;
  void setOffsetMin(Vector2 offset);
  Vector2 offsetMax() const;
  void setOffsetMax(Vector2 offset);
  // Sets the size along one axis, keeping the anchors (the size delta absorbs the change).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the element to one edge of its parent, `inset` pixels in, with this size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The turn on the screen, degrees.
  float localRotationZ() const;
  void setLocalRotationZ(float degrees);

  // The rectangle about the pivot, local pixels (x, y are its lower left corner).
  Rect rect() const;
  Vector2 size() const;
  // The corners in world (screen) space: lower left, upper left, upper right, lower right.
  void GetWorldCorners(Vector3 corners[4]) const;
  // The same for a parent rectangle of the size given (its size(); null: no parent rectangle),
  // for a caller that asks for many elements under one parent: size() asks every parent up to
  // the root.
  Vector2 SizeWithin(const Vector2* parentSize) const;
  Rect RectWithin(const Vector2* parentSize) const;
  void GetWorldCornersWithin(const Vector2* parentSize, Vector3 corners[4]) const;
  // Whether the screen point (pixels) lies inside the rectangle as placed and turned on screen.
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  // The parent's rectangle transform, or null.
  RectTransform* parentRect() const;
  // Where the anchors put the reference point now, in the parent's local space.
  Vector2 AnchorReference() const;
  // Carries the element along when its anchor reference moved (see the class comment).
  void FollowAnchors() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct detail::CanvasTree;
  mutable Vector2 appliedReference_{};
};

}  // namespace engine

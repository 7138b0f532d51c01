#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "engine/rx/Event.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

// A view that scrolls its content (a larger rectangle under the viewport) by dragging. The
// content follows the pointer; let go, it glides on with `inertia` and slows by
// `decelerationRate` per second, and past an edge it is pulled back (Elastic, over
// `elasticity` seconds, stretching less the further it is pulled), stopped (Clamped) or left
// (Unrestricted). A RectMask2D on the viewport clips the content to it.
//
// The normalised position is 0 at the content's left and bottom edges and 1 at its right and
// top edges; onValueChanged tells each frame in which it moved. Runs in the late callbacks, on
// unscaled time.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // the share of the speed left after one second
  Event<Vector2> onValueChanged;

  Vector2 normalizedPosition() const;
  void setNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setHorizontalNormalizedPosition(float x);
  void setVerticalNormalizedPosition(float y);

  Vector2 velocity() const { return velocity_; }
  void setVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;

 protected:
  void LateUpdate() override;

 private:
  RectTransform* view() const;
  // The viewport's and the content's rectangles in the viewport's plane.
  struct Extents {
    Rect view, content;
  };
  Extents Bounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  // The screen point in the viewport's plane; none without a viewport.
  std::optional<Vector2> LocalCursor(Vector2 screen) const;
  void SetNormalizedAxis(float value, int axis);

  Vector2 velocity_{};
  bool dragging_ = false;
  Vector2 pointerStart_{}, contentStart_{};
  Vector2 prevPosition_{};
  Rect prevView_{}, prevContent_{};
  bool hasPrev_ = false;
};

}  // namespace engine

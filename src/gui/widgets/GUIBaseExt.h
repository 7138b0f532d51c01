#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Screen.h"

namespace engine {
class Graphic;
class Image;
class RectTransform;
}  // namespace engine

namespace QelGUI {

// Class-wide helpers for screen elements: sizes and size deltas, world rectangles, which edge
// an element is anchored or pivoted to, and radial cut-offs of an image (gauges, cool-downs).
// Every operation on a rectangle also takes a graphic, meaning the graphic's rectangle; a
// graphic without one is reported and reads as zero (setters then change nothing and give null).
class GUIBaseExt {
 public:
  // The fill origin of a 360° radial fill that starts at the top.
  static constexpr int FillOriginRadial360Top = 2;

  enum class HorizontalEdge { Custom = 0, Left = 1, Center = 2, Right = 3, Stretch = 4 };
  enum class VerticalEdge { Custom = 0, Top = 1, Middle = 2, Bottom = 3, Stretch = 4 };

  // From the first world corner (lower left) to the third (upper right), screen pixels.
  static engine::Rect GetWorldRect(const engine::RectTransform& transform);
  static engine::Rect GetWorldRect(const engine::Graphic& graphic);

  static float GetWidth(const engine::RectTransform& transform);
  static float GetWidth(const engine::Graphic& graphic);
  static float GetHeight(const engine::RectTransform& transform);
  static float GetHeight(const engine::Graphic& graphic);
  static engine::Vector2 GetSize(const engine::RectTransform& transform);
  static engine::Vector2 GetSize(const engine::Graphic& graphic);

  static float GetDeltaWidth(const engine::RectTransform& transform);
  static float GetDeltaWidth(const engine::Graphic& graphic);
  static float GetDeltaHeight(const engine::RectTransform& transform);
  static float GetDeltaHeight(const engine::Graphic& graphic);
  static engine::Vector2 GetDeltaSize(const engine::RectTransform& transform);
  static engine::Vector2 GetDeltaSize(const engine::Graphic& graphic);

  static engine::RectTransform& SetDeltaWidth(engine::RectTransform& transform, float width);
  static engine::RectTransform* SetDeltaWidth(engine::Graphic& graphic, float width);
  static engine::RectTransform& SetDeltaHeight(engine::RectTransform& transform, float height);
  static engine::RectTransform* SetDeltaHeight(engine::Graphic& graphic, float height);
  static engine::RectTransform& SetDeltaSize(engine::RectTransform& transform, engine::Vector2 size);
  static engine::RectTransform* SetDeltaSize(engine::Graphic& graphic, engine::Vector2 size);

  // The image shows the part `ratio` (clamped to 0..1) of a disc, clockwise from the top, and
  // stands upright.
  static void CutOffRadial360Top(engine::Image& image, float ratio);
  // The same part of the disc, turned so that the shown arc is centred on the top.
  static void CutOffRadial360Centerized(engine::Image& image, float ratio);

  // Which edge the anchors name, by their x (min, max) or y: the same point at 0, 0.5 or 1 is
  // an edge or the middle, 0 and 1 is Stretch, anything else Custom. Vertically 0 reads as
  // Top and 1 as Bottom.
  static HorizontalEdge GetHorizontalAnchor(const engine::RectTransform& transform);
  static HorizontalEdge GetHorizontalAnchor(const engine::Graphic& graphic);
  static VerticalEdge GetVerticalAnchor(const engine::RectTransform& transform);
  static VerticalEdge GetVerticalAnchor(const engine::Graphic& graphic);
  // The same for the pivot (0, 0.5, 1; never Stretch).
  static HorizontalEdge GetHorizontalPivot(const engine::RectTransform& transform);
  static HorizontalEdge GetHorizontalPivot(const engine::Graphic& graphic);
  static VerticalEdge GetVerticalPivot(const engine::RectTransform& transform);
  static VerticalEdge GetVerticalPivot(const engine::Graphic& graphic);
};

}  // namespace QelGUI

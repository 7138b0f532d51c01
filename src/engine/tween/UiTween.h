#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of screen elements, with the options and ownership of any Tween: each is owned by the
// element it changes and stops silently when that element is destroyed.
//
//   UiTween::Fade(group, 0, 0.3f).SetUnscaledTime().OnComplete([&] { panel.SetActive(false); });
class UiTween {
 public:
  // A graphic's colour, or only its alpha.
  static Tween ColorTo(Graphic& graphic, Color end, float duration);
  static Tween Fade(Graphic& graphic, float alpha, float duration);
  // A group's alpha (everything under it).
  static Tween Fade(CanvasGroup& group, float alpha, float duration);
  // The anchored position, whole or one axis.
  static Tween AnchorPos(RectTransform& rect, Vector2 end, float duration);
  static Tween AnchorPosX(RectTransform& rect, float end, float duration);
  static Tween AnchorPosY(RectTransform& rect, float end, float duration);
  // Local scale.
  static Tween Scale(RectTransform& rect, Vector3 end, float duration);
  static Tween Scale(RectTransform& rect, float uniformEnd, float duration);
  static Tween SizeDelta(RectTransform& rect, Vector2 end, float duration);
  // An image's fill amount (0..1).
  static Tween FillAmount(Image& image, float end, float duration);
};

}  // namespace engine

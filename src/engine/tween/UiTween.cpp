#include "engine/tween/UiTween.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Tween UiTween::ColorTo(Graphic& graphic, Color end, float duration) {
  Graphic* g = &graphic;
  return Tween::To(graphic, [g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration);
}

Tween UiTween::Fade(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  return Tween::Fade(graphic, [g] { return g->color; }, [g](Color c) { g->color = c; }, alpha, duration);
}

Tween UiTween::Fade(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* cg = &group;
  return Tween::To(group, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, alpha, duration);
}

Tween UiTween::AnchorPos(RectTransform& rect, Vector2 end, float duration) {
  RectTransform* r = &rect;
  return Tween::To(rect, [r] { return r->anchoredPosition(); }, [r](Vector2 p) { r->setAnchoredPosition(p); }, end,
                   duration);
}

Tween UiTween::AnchorPosX(RectTransform& rect, float end, float duration) {
  RectTransform* r = &rect;
  return Tween::To(
      rect, [r] { return r->anchoredPosition().x; },
      [r](float x) { r->setAnchoredPosition({x, r->anchoredPosition().y}); }, end, duration);
}

Tween UiTween::AnchorPosY(RectTransform& rect, float end, float duration) {
  RectTransform* r = &rect;
  return Tween::To(
      rect, [r] { return r->anchoredPosition().y; },
      [r](float y) { r->setAnchoredPosition({r->anchoredPosition().x, y}); }, end, duration);
}

Tween UiTween::Scale(RectTransform& rect, Vector3 end, float duration) {
  // Owned by the element, not its transform: destroying the element's object ends both alike.
  RectTransform* r = &rect;
  return Tween::To(rect, [r] { return r->transform().localScale(); }, [r](Vector3 s) { r->transform().setLocalScale(s); },
                   end, duration);
}

Tween UiTween::Scale(RectTransform& rect, float uniformEnd, float duration) {
  return Scale(rect, Vector3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

Tween UiTween::SizeDelta(RectTransform& rect, Vector2 end, float duration) {
  RectTransform* r = &rect;
  return Tween::To(rect, [r] { return r->sizeDelta; }, [r](Vector2 s) { r->sizeDelta = s; }, end, duration);
}

Tween UiTween::FillAmount(Image& image, float end, float duration) {
  Image* i = &image;
  return Tween::To(image, [i] { return i->fillAmount; }, [i](float f) { i->fillAmount = f; }, end, duration);
}

}  // namespace engine

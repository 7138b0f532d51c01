#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  return root ? root->scaleFactor_ : scaleFactor_;
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
  }
  return const_cast<Canvas*>(root);
}

void Canvas::OnEnable() {
  // A canvas is a screen element like any other: it needs a rectangle.
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  gameObject().scene().System<UiSystem>().Add(*this);
}

void Canvas::OnDisable() { gameObject().scene().System<UiSystem>().Remove(*this); }

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
  const float logWidth = std::log2(screenWidth / referenceResolution.x);
  const float logHeight = std::log2(screenHeight / referenceResolution.y);
  return std::exp2(Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight)));
}

}  // namespace engine

#include "base/GUISafeBound.h"

#include <algorithm>

#include "base/SysinfoDetector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace QelBase {
namespace {

// Below the range gives its lower end, above it the upper end; a range turned inside out
// (a safe area beyond the screen) resolves to its upper end, as the two steps say.
float Fit(float value, float lower, float upper) { return std::min(std::max(value, lower), upper); }

}  // namespace

engine::RectTransform* GUISafeBound::container() {
  if (!_container) _container = GetComponent<engine::RectTransform>();
  return _container;
}

void GUISafeBound::Start() {
  ApplySafeArea();
  if (SysinfoDetector::IsOrientationRotatable()) {
    if (SysinfoDetector* detector = SysinfoDetector::Instance()) {
      orientationSubscription_ = detector->OnChangeOrientation.Subscribe(
          *this, [this](engine::DeviceOrientation orientation) { OnChangeOrientation(orientation); });
    }
  }
}

void GUISafeBound::OnDestroy() {
  if (SysinfoDetector::IsOrientationRotatable() && SysinfoDetector::IsInstantiated()) {
    orientationSubscription_.Dispose();
  }
}

void GUISafeBound::OnChangeOrientation(engine::DeviceOrientation /*orientation*/) { ApplySafeArea(); }

void GUISafeBound::ApplySafeArea() {
  engine::RectTransform* rect = container();
  if (!rect) {
    engine::Log::Warning("GUISafeBound on '" + name() + "' has no rectangle transform; nothing is fitted");
    return;
  }
  if (!anchorMin || !anchorMax) {
    anchorMin = rect->anchorMin;
    anchorMax = rect->anchorMax;
  } else {
    rect->anchorMin = *anchorMin;
    rect->anchorMax = *anchorMax;
  }

  const engine::Rect safe = engine::Screen::safeArea();
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  const float left = safe.x / width, right = (safe.x + safe.width) / width;
  const float bottom = safe.y / height, top = (safe.y + safe.height) / height;

  rect->anchorMin = {Fit(rect->anchorMin.x, left, right), Fit(rect->anchorMin.y, bottom, top)};
  rect->anchorMax = {Fit(rect->anchorMax.x, left, right), Fit(rect->anchorMax.y, bottom, top)};
}

}  // namespace QelBase

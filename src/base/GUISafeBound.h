#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Device.h"
#include "engine/rx/Event.h"

namespace engine {
class RectTransform;
}

namespace QelBase {

// Keeps a screen panel inside the screen's safe area, clear of notches, rounded corners and
// home bars: the panel's anchors are pulled into the safe part of the screen. Put it on a panel
// whose parent covers the whole screen (a canvas), since anchors are fractions of the parent.
//
// It fits on its first frame and, where the screen may turn, again after each turn reported by
// SysinfoDetector. Every fit starts from the anchors as authored, so fits never accumulate.
class GUISafeBound : public engine::Component {
 public:
  // The anchors as authored, remembered on the first fit.
  std::optional<engine::Vector2> anchorMin;
  std::optional<engine::Vector2> anchorMax;

  void ApplySafeArea();
  void OnChangeOrientation(engine::DeviceOrientation orientation);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::RectTransform* container();

  engine::RectTransform* _container = nullptr;
  engine::Subscription orientationSubscription_;
};

}  // namespace QelBase

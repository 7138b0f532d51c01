#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

// Makes a notification badge pulse for as long as it is shown: it swells, rests, bounces back
// and waits, over and over; shown again, it starts afresh at its own size.
class IconNotificationAnimation : public engine::Component {
 public:
  static constexpr float kPeakScale = 1.4f;
  static constexpr float kGrowSeconds = 0.6f;
  static constexpr float kHoldSeconds = 0.6f;
  static constexpr float kShrinkSeconds = 1.0f;
  static constexpr float kRestSeconds = 3.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Pulse();
  engine::Tween tween_;
};

#include "gui/IconNotificationAnimation.h"

#include "engine/core/GameObject.h"

void IconNotificationAnimation::OnEnable() {
  transform().setLocalScale({1, 1, 1});
  StartCoroutine(Pulse());
}

void IconNotificationAnimation::OnDisable() {
  // The routine ends with the badge; the swell under way ends with it too.
  tween_.Kill();
}

engine::Routine IconNotificationAnimation::Pulse() {
  while (true) {
    tween_ = engine::Tween::Scale(transform(), kPeakScale, kGrowSeconds).SetEase(engine::Ease::OutQuad);
    co_await engine::Wait::Seconds(kHoldSeconds);
    tween_ = engine::Tween::Scale(transform(), 1.0f, kShrinkSeconds).SetEase(engine::Ease::OutBounce);
    co_await engine::Wait::Seconds(kRestSeconds);
  }
}

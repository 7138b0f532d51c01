/*
 * Sizes a gauge's bar from a ratio.
 */
#include "ucenter/Physique.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace QelBase::UCenter {

void Physique::SetRatio(float value) {
  // NaN falls to 0 rather than through the clamp.
  ratio = value > 0 ? std::min(value, 1.0f) : 0.0f;
  // The ratio is stored before this point, so GetRatio is right even without a bar.
  engine::RectTransform* rect = bar.get();
  if (!rect) return;
  if (!parent_) parent_ = rect->parentRect();
  engine::RectTransform* parent = parent_.get();
  if (!parent) return;
  const engine::Vector2 size = parent->size();
  // The pivot must be exactly 0 or 1. With pivot x at 0, ratio 0.25 in a parent 200 wide gives a
  // width of 50.
  if (rect->pivot.x == 0 || rect->pivot.x == 1) {
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, ratio * size.x);
  } else if (rect->pivot.y == 0 || rect->pivot.y == 1) {
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, ratio * size.y);
  }
}

void Physique::SetLabel(const std::string& text) {
  if (label) label->text = text;
}

}  // namespace QelBase::UCenter

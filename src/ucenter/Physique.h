#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace QelBase::UCenter {

// A fill gauge: a bar sized to a share of its parent's rectangle, along the axis its pivot sits
// on an edge of, with an optional label.
class Physique : public engine::Component {
 public:
  float ratio = 1;
  engine::Ref<engine::RectTransform> bar;
  engine::Ref<engine::Text> label;

  // Clamped to 0..1 and stored; a bar pivoted on its left or right edge gets that share of the
  // parent's width, else one pivoted on its bottom or top edge that share of the height, else
  // it is left as it is.
  void SetRatio(float value);
  float GetRatio() const { return ratio; }
  void SetLabel(const std::string& text);
  // Forgets the parent found on first use (after the bar moved to another parent).
  void UpdateParent() { parent_ = nullptr; }

 private:
  engine::Ref<engine::RectTransform> parent_;
};

}  // namespace QelBase::UCenter

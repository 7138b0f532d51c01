#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// A small progress panel of one achievement: what it asks, how far the player is, and a bar.
class PhysiqueAchieve : public engine::Component {
 public:
  engine::Ref<engine::Image> gauge;
  engine::Ref<engine::Text> descriptionText;
  engine::Ref<engine::Text> ratioText;

  // The bar is clamped to 0..1.
  void UpdateStatus(const std::string& description, float ratio, const std::string& ratioLine);
};

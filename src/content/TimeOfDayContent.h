#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace content {

// Gives the main camera's background (the sky, and the haze the far sea fades into) the colour
// of the time of day in force.
class SkyByTimeOfDay : public engine::Component {
 public:
  engine::Color Day;
  engine::Color Evening;
  engine::Color Night;

 protected:
  void LateUpdate() override;
};

// The configuration manager, the sun, the sea and the three looks of the time of day with their
// scenery. Call inside the scene's build.
void BuildConfigurationAndTimeOfDay();

}  // namespace content

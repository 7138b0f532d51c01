#pragma once

#include "debug/Autopilot.h"

namespace debug {

class FlowDriver;

// The game plays itself: the flow driver presses every screen's button, the start button
// included, and the autopilot steers the player's fighter. For the simulator and
// `rimeholt --autoplay`. Call after the game scene is built.
FlowDriver& StartAutoplay(Autopilot::Style style = Autopilot::Style::Autopilot);

}  // namespace debug

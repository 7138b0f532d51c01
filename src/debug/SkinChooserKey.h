#pragma once

#include "engine/core/Component.h"

namespace debug {

// A developer's way into the generic skin chooser, which the game's own screens never open:
// Tab on the title or the skin screen (while no text is being typed) shows it, Tab again or
// its close button hides it.
class SkinChooserKey : public engine::Component {
 public:
  // Shows the chooser when hidden and hides it when shown; false when there is none to show.
  static bool Toggle();

 protected:
  void Update() override;
};

}  // namespace debug

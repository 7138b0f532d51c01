#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "match/GameStateController.h"

namespace engine {
class Selectable;
}

namespace debug {

// Plays the screens for the simulator and the window's autoplay the way a person would: it
// presses their real buttons with pointer input at the button's place (a press and a release
// there), so the event system, the buttons and the screens run as in play. It presses the
// title's start button (closing the rank-up view and putting off the rate dialog first), closes
// ads once they can be closed, and presses the result screen's continue button, or with
// spinsPerVisit goes to the roulette, pays that many spins and leaves. With wearNewSkins it
// visits the skin screen at the title whenever a character is new, pages to it with the arrow
// buttons, picks a colour and wears it, one character per visit, before the next match.
class FlowDriver : public engine::Component {
 public:
  // Presses the title's start button too (autoplay); otherwise the player starts each match.
  bool pressStart = true;
  float titleSeconds = 0.5f;
  float resultSeconds = 1.0f;
  // Spins paid at the roulette after every match; none: the result goes straight back.
  int spinsPerVisit = 0;
  // Wear every new character at the title, one skin-screen visit each (see above).
  bool wearNewSkins = false;
  // Asked at each title whether another match should start; no answer means yes.
  std::function<bool()> WantsAnotherMatch;
  // The result screen's continue button waits for this as well, when given.
  std::function<bool()> ResultDone;

  // A press and release of the pointer at the button's centre, taking effect over the next two
  // frames. False when the button is not shown and pressable.
  static bool PressButton(engine::Selectable& button);
  // The same for the shown, pressable button of this object name, or for the default button of
  // the topmost screen that has one.
  static bool PressButtonNamed(std::string_view name);
  static bool PressDefaultButton();
  // A routine (for StartCoroutine) that waits until the named button can be pressed, then
  // presses it; it gives up once `stillWanted` says no.
  static engine::Routine PressWhenShown(std::string name, std::function<bool()> stillWanted);

  // Busy at the title: wearing new characters, or pressing start.
  bool AtTitle() const { return atTitle_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine PressContinue();
  engine::Routine VisitTitle();
  engine::Routine PlayRoulette();

  bool atTitle_ = false;
  int skinsWorn_ = 0;
};

}  // namespace debug

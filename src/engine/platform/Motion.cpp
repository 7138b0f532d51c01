#include "engine/platform/Motion.h"

#include "engine/core/RunState.h"

namespace engine {
namespace {

struct State {
  bool reduced = false;
  bool registered = false;
};

// The player's for the run: a reset (a test's next case) goes back to full motion.
State& Current() {
  static State state;
  if (!state.registered) {
    state.registered = true;
    RunState::OnReset([] { state = State{}; });
  }
  return state;
}

}  // namespace

bool Motion::reduced() { return Current().reduced; }
void Motion::SetReduced(bool reduced) { Current().reduced = reduced; }

}  // namespace engine

// Command lines of the game and of the simulator: the input is split into arguments at NUL
// bytes. A command line that is accepted must leave every option within the range its usage
// promises; one that is refused is refused in one line.

#include <cmath>

#include "app/Options.h"
#include "FuzzSupport.h"
#include "tools/sim/SimOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::vector<std::string> args = fuzz::Arguments(data, size);

  const app::ParseResult game = app::ParseOptions(args);
  if (game.error.empty()) {
    const app::Options& o = game.options;
    fuzz::Check(!o.frames || *o.frames >= 0, "the game took a negative frame count");
    fuzz::Check(!o.seconds || (std::isfinite(*o.seconds) && *o.seconds >= 0), "the game took a bad duration");
    fuzz::Check(o.window().width > 0 && o.window().height > 0, "the game took an empty window");
  }

  fuzz::Check(game.error.find('\n') == std::string::npos, "the game's error is more than one line");

  sim::SimOptions sim;
  const std::string simError = sim::ParseSimOptions(args, sim);
  fuzz::Check(simError.find('\n') == std::string::npos, "the simulator's error is more than one line");
  if (simError.empty()) {
    fuzz::Check(sim.matches >= 1, "the simulator took fewer than one match");
    fuzz::Check(sim.rivals >= 1 && sim.rivals <= 126, "the simulator took a rival count out of range");
    fuzz::Check(std::isfinite(sim.maxSeconds) && sim.maxSeconds > 0, "the simulator took a bad time limit");
  }
  return 0;
}

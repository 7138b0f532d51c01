// Command lines of the game and of the simulator: the input is split into arguments at NUL
// bytes. A command line that is accepted must leave every option within the range its usage
// promises.

#include <cmath>

#include "app/Options.h"
#include "FuzzSupport.h"
#include "tools/sim/SimOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  std::vector<std::string> args;
  if (size > 0) args.emplace_back();
  for (char c : fuzz::Text(data, size)) {
    if (c == '\0') {
      args.emplace_back();
    } else {
      args.back() += c;
    }
  }

  const app::ParseResult game = app::ParseOptions(args);
  if (game.error.empty()) {
    const app::Options& o = game.options;
    fuzz::Check(!o.frames || *o.frames >= 0, "the game took a negative frame count");
    fuzz::Check(!o.seconds || (std::isfinite(*o.seconds) && *o.seconds >= 0), "the game took a bad duration");
    fuzz::Check(o.window().width > 0 && o.window().height > 0, "the game took an empty window");
  }

  sim::SimOptions sim;
  if (sim::ParseSimOptions(args, sim).empty()) {
    fuzz::Check(sim.matches >= 1, "the simulator took fewer than one match");
    fuzz::Check(sim.rivals >= 1 && sim.rivals <= 126, "the simulator took a rival count out of range");
    fuzz::Check(std::isfinite(sim.maxSeconds) && sim.maxSeconds > 0, "the simulator took a bad time limit");
  }
  return 0;
}

#include "tools/sim/SimOptions.h"

#include <cmath>

#include "engine/core/CommandLine.h"
#include "engine/core/ParseNumber.h"

namespace sim {

using engine::ParseNumber;

const char* SimUsage() {
  return "usage: rimeholt-sim --matches N [options]\n"
         "  --matches N          matches to play (at least 1)\n"
         "  --rivals R           rivals per match, 1 to 126 (default 9)\n"
         "  --seed S             seed of the random source (default 1)\n"
         "  --data-dir DIR       play on the career kept in DIR (default: a scratch directory)\n"
         "  --break-field on|off field breaks into parts, or shrinks (default: as the game)\n"
         "  --max-seconds T      a match longer than T game seconds is a timeout (default 600)\n"
         "  --spins N            after every match go to the roulette and pay N spins, each with a\n"
         "                       rewarded video (default 0: straight back to the title)\n"
         "  --wear-new-skins     at the title, open the skin screen for every new character, page to\n"
         "                       it and wear it (in a colour of the row) before the next match\n"
         "  --ads MODE           how the stand-in ad network answers: fill (default), nofill, fail, slow\n"
         "  --careers K          play K careers apart from each other, each of --matches matches:\n"
         "                       career k on seed S+k-1 and, with --data-dir DIR, kept in DIR/career-k\n"
         "                       (default 1); each career's lines come in turn, headed by its number,\n"
         "                       then one line over them all\n"
         "  --jobs N             play up to N of the careers at once, each in a process of its own\n"
         "                       (default 1); the output is the same for every N, wall times aside.\n"
         "                       The matches of one career follow from each other and are not split\n"
         "  --json               one JSON object per match instead of a readable line\n"
         "  --help               show this help\n"
         "  --version            show the version\n"
         "Options take their value as the next argument or after '=' (--seed=5).\n"
         "Exit status: 0 every match played and saved, 1 a save failed and a later try did not\n"
         "write it either (each failure is named on stderr; the summary's \"failed saves\" counts\n"
         "the files left unsaved), 2 bad usage, 3 the data directory is in use by another\n"
         "program (the game or another simulator). With --careers: the highest of any career.\n";
}

std::string ParseSimOptions(const std::vector<std::string>& args, SimOptions& o) {
  bool sawMatches = false;
  engine::CommandLine line(args);
  std::string error;
  while (line.Next()) {
    const std::string& arg = line.name();
    if (arg == "--json" || arg == "--help" || arg == "-h" || arg == "--version" || arg == "--wear-new-skins") {
      if (!line.Switch(error)) return error;
      (arg == "--json"              ? o.json
       : arg == "--version"         ? o.version
       : arg == "--wear-new-skins" ? o.wearNewSkins
                                    : o.help) = true;
      continue;
    }
    if (arg != "--matches" && arg != "--rivals" && arg != "--seed" && arg != "--data-dir" &&
        arg != "--break-field" && arg != "--max-seconds" && arg != "--spins" && arg != "--ads" &&
        arg != "--careers" && arg != "--jobs") {
      return "unknown option '" + arg + "'";
    }
    std::string value;
    if (!line.Value(value, error)) return error;
    if (arg == "--matches") {
      if (!ParseNumber(value, o.matches) || o.matches < 1) return "--matches needs a whole number of at least 1, not '" + value + "'";
      sawMatches = true;
    } else if (arg == "--rivals") {
      if (!ParseNumber(value, o.rivals) || o.rivals < 1 || o.rivals > 126) return "--rivals needs a whole number from 1 to 126, not '" + value + "'";
    } else if (arg == "--seed") {
      if (!ParseNumber(value, o.seed)) return "--seed needs a whole number, not '" + value + "'";
    } else if (arg == "--data-dir") {
      if (value.empty()) return "--data-dir needs a directory";
      o.dataDir = value;
    } else if (arg == "--break-field") {
      if (value != "on" && value != "off") return "--break-field takes on or off, not '" + value + "'";
      o.breakField = value == "on";
    } else if (arg == "--max-seconds") {
      if (!ParseNumber(value, o.maxSeconds) || !std::isfinite(o.maxSeconds) || o.maxSeconds <= 0)
        return "--max-seconds needs a positive number of seconds, not '" + value + "'";
    } else if (arg == "--spins") {
      if (!ParseNumber(value, o.spins) || o.spins < 0) return "--spins needs a whole number of at least 0, not '" + value + "'";
    } else if (arg == "--careers") {
      if (!ParseNumber(value, o.careers) || o.careers < 1 || o.careers > kMaxCareers)
        return "--careers needs a whole number from 1 to " + std::to_string(kMaxCareers) + ", not '" + value + "'";
    } else if (arg == "--jobs") {
      if (!ParseNumber(value, o.jobs) || o.jobs < 1 || o.jobs > kMaxJobs)
        return "--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs) + ", not '" + value + "'";
    } else if (arg == "--ads") {
      if (!engine::AdsSdk::ParseBehaviour(value, o.ads)) return "--ads needs one of fill, nofill, fail, slow; not '" + value + "'";
    }
  }
  if (!sawMatches && !o.help && !o.version) return "--matches is required";
  // A career's matches depend on the ones before: nothing of a single career can run beside it.
  if (o.jobs > 1 && o.careers == 1) return "--jobs plays several careers at once: give --careers as well";
  return {};
}

}  // namespace sim

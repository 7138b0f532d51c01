#include "tools/sim/SimOptions.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/Cli.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/Time.h"

namespace sim {

namespace {

using engine::ParseNumber;

// A whole number from `low` to `high` into `out`, else the refusal "<name> needs a whole
// number <range>, not '<text>'".
engine::cli::Take WholeNumber(const std::string& name, int& out, int low, int high, const std::string& range) {
  return [&out, name, low, high, range](const std::string& text) -> std::string {
    int n = 0;
    if (!ParseNumber(text, n) || n < low || n > high) return name + " needs a whole number " + range + ", not '" + text + "'";
    out = n;
    return {};
  };
}

}  // namespace

void DeclareSimOptions(CLI::App& cli, SimOptions& o, bool& sawMatches) {
  using engine::cli::AddSwitch;
  using engine::cli::AddValue;
  cli.set_help_flag();
  cli.description("usage: rimeholt-sim --matches N [options]");
  cli.footer(
      "Options take their value as the next argument or after '=' (--seed=5).\n"
      "Exit status: 0 every match played and saved, 1 a save failed and a later try did not\n"
      "write it either (each failure is named on stderr; the summary's \"failed saves\" counts\n"
      "the files left unsaved), 2 bad usage, 3 the data directory is in use by another\n"
      "program (the game or another simulator). With --careers: the highest of any career.\n"
      "With --verify-replay: 0 it plays as recorded, 1 it differs (the first frame that differs\n"
      "is named), 4 the file cannot be played (damaged, cut short, of another format or game\n"
      "version: said on stderr).");
  AddValue(cli, "--matches", "N", "matches to play (at least 1)", [&o, &sawMatches](const std::string& text) {
    sawMatches = true;
    return WholeNumber("--matches", o.matches, 1, INT_MAX, "of at least 1")(text);
  });
  AddValue(cli, "--rivals", "R", "rivals per match, 1 to 126 (default " + std::to_string(SimOptions{}.rivals) + ", as the game)",
           WholeNumber("--rivals", o.rivals, 1, 126, "from 1 to 126"));
  AddValue(cli, "--seed", "S", "seed of the random source (default 1)", [&o](const std::string& text) -> std::string {
    if (!ParseNumber(text, o.seed)) return "--seed needs a whole number, not '" + text + "'";
    return {};
  });
  AddValue(cli, "--data-dir", "DIR", "play on the career kept in DIR (default: a scratch directory)",
           [&o](const std::string& text) -> std::string {
             if (text.empty()) return "--data-dir needs a directory";
             o.dataDir = text;
             return {};
           });
  AddValue(cli, "--break-field", "on|off", "field breaks into parts, or shrinks (default: as the game)",
           [&o](const std::string& text) -> std::string {
             if (text != "on" && text != "off") return "--break-field takes on or off, not '" + text + "'";
             o.breakField = text == "on";
             return {};
           });
  AddValue(cli, "--max-seconds", "T", "a match longer than T game seconds is a timeout (default 600; at\n"
           "least one frame, 0.02 s)",
           [&o](const std::string& text) -> std::string {
             double seconds = 0;
             if (!ParseNumber(text, seconds) || !std::isfinite(seconds) || seconds <= 0) {
               return "--max-seconds needs a positive number of seconds, not '" + text + "'";
             }
             // Time is checked once a frame: a shorter limit would still play one.
             if (seconds < engine::Time::kFixedDeltaTime) {
               char frame[32];
               std::snprintf(frame, sizeof frame, "%g", static_cast<double>(engine::Time::kFixedDeltaTime));
               return "--max-seconds needs at least one frame (" + std::string(frame) + " s), not '" + text + "'";
             }
             o.maxSeconds = seconds;
             return {};
           });
  AddValue(cli, "--spins", "N",
           "after every match go to the roulette and pay N spins, each with a\n"
           "rewarded video, 0 to 1000 (default 0: straight back to the title)",
           WholeNumber("--spins", o.spins, 0, kMaxSpins, "from 0 to " + std::to_string(kMaxSpins)));
  AddSwitch(cli, "--wear-new-skins",
            "at the title, open the skin screen for every new character, page to\n"
            "it and wear it (in a colour of the row) before the next match",
            o.wearNewSkins);
  AddValue(cli, "--player", "WHO",
           "who steers the player's fighter: autopilot (default, the game's own) or\n"
           "novice (rough aim, late launches, slow to see the edge)",
           [&o](const std::string& text) -> std::string {
             if (text == "autopilot") o.player = debug::Autopilot::Style::Autopilot;
             else if (text == "novice") o.player = debug::Autopilot::Style::Novice;
             else return "--player takes autopilot or novice, not '" + text + "'";
             return {};
           });
  AddValue(cli, "--ads", "MODE", "how the stand-in ad network answers: fill (default), nofill, fail, slow",
           [&o](const std::string& text) -> std::string {
             const std::optional<engine::AdsBehaviour> ads = engine::AdsSdk::ParseBehaviour(text);
             if (!ads) return "--ads needs one of fill, nofill, fail, slow; not '" + text + "'";
             o.ads = *ads;
             return {};
           });
  AddValue(cli, "--careers", "K",
           "play K careers apart from each other, each of --matches matches:\n"
           "career k on seed S+k-1 and, with --data-dir DIR, kept in DIR/career-k\n"
           "(default 1); each career's lines come in turn, headed by its number,\n"
           "then one line over them all",
           WholeNumber("--careers", o.careers, 1, kMaxCareers, "from 1 to " + std::to_string(kMaxCareers)));
  AddValue(cli, "--first-career", "N",
           "number the careers from N instead of 1 (seeds and directories follow the\n"
           "numbers), so that a sweep of careers splits over several runs or machines;\n"
           "the run heads its careers even when there is one",
           [&o](const std::string& text) -> std::string {
             o.shard = true;
             return WholeNumber("--first-career", o.firstCareer, 1, kMaxFirstCareer,
                                "from 1 to " + std::to_string(kMaxFirstCareer))(text);
           });
  AddSwitch(cli, "--merge",
            "play nothing: read the --json outputs of runs of careers (FILE... after\n"
            "the options), each career once, and print the line over all of them that\n"
            "one run of those careers prints (its wall time the sum of the runs')",
            o.merge);
  cli.add_option("FILE", o.mergeFiles)->expected(0, -1);
  AddValue(cli, "--jobs", "N",
           "play up to N of the careers at once, each in a process of its own\n"
           "(default 1); the output is the same for every N, wall times aside.\n"
           "The matches of one career follow from each other and are not split",
           WholeNumber("--jobs", o.jobs, 1, kMaxJobs, "from 1 to " + std::to_string(kMaxJobs)));
  AddSwitch(cli, "--json", "one JSON object per match instead of a readable line", o.json);
  AddValue(cli, "--verify-replay", "FILE",
           "play the replay FILE headless and check that it plays as recorded\n"
           "('last': the newest in the data directory); instead of --matches,\n"
           "and every other option but --data-dir and --json is left aside",
           [&o](const std::string& text) -> std::string {
             if (text.empty()) return "--verify-replay needs a replay file";
             o.verifyReplay = text;
             return {};
           });
  AddSwitch(cli, "-h,--help", "show this help", o.help);
  AddSwitch(cli, "--version", "show the version", o.version);
}

std::string SimUsage() {
  SimOptions ignored;
  bool sawMatches = false;
  CLI::App cli;
  DeclareSimOptions(cli, ignored, sawMatches);
  return engine::cli::Help(cli, 23);
}

std::string ParseSimOptions(const std::vector<std::string>& args, SimOptions& o) {
  bool sawMatches = false;
  CLI::App cli;
  DeclareSimOptions(cli, o, sawMatches);
  if (std::string error = engine::cli::Parse(cli, args); !error.empty()) return error;
  if (o.merge || !o.mergeFiles.empty()) {
    if (!o.merge) return "unexpected argument '" + engine::cli::Printable(o.mergeFiles.front()) + "'";
    if (o.mergeFiles.empty()) return "--merge needs the files to merge";
    return {};
  }
  if (!sawMatches && !o.help && !o.version && o.verifyReplay.empty()) return "--matches is required";
  if (static_cast<long long>(o.firstCareer) + o.careers - 1 > kMaxFirstCareer) {
    return "--first-career " + std::to_string(o.firstCareer) + " with --careers " + std::to_string(o.careers) +
           " numbers careers past " + std::to_string(kMaxFirstCareer);
  }
  // A career's matches depend on the ones before: nothing of a single career can run beside it.
  if (o.jobs > 1 && o.careers == 1) return "--jobs plays several careers at once: give --careers as well";
  // A career counts the spins it asked in an int.
  if (static_cast<long long>(o.spins) * o.matches > INT_MAX) {
    return "--spins " + std::to_string(o.spins) + " over " + std::to_string(o.matches) +
           " matches asks more spins than a career can count";
  }
  return {};
}

}  // namespace sim

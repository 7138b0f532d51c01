#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "debug/Autopilot.h"
#include "engine/platform/AdsSdk.h"

namespace CLI {
class App;
}

namespace sim {

inline constexpr int kMaxCareers = 10000;
inline constexpr int kMaxJobs = 256;
inline constexpr int kMaxFirstCareer = 1000000000;
// Spins paid at one visit of the roulette: each takes a video and a turn of the wheel, some
// seconds of game time, so more would keep a career at one roulette for days.
inline constexpr int kMaxSpins = 1000;

struct SimOptions {
  int matches = 1;
  int rivals = content::GameSceneOptions{}.rivals;  // as the game has it
  std::uint64_t seed = 1;
  std::string dataDir;
  std::optional<bool> breakField;  // the scene's own choice unless given
  double maxSeconds = 600;
  int spins = 0;  // roulette spins paid after every match
  bool wearNewSkins = false;  // the driver wears every new character at the title
  // Who steers the player's fighter: the game's autopilot or one that plays like a new player.
  debug::Autopilot::Style player = debug::Autopilot::Style::Autopilot;
  engine::AdsBehaviour ads = engine::AdsBehaviour::Fill;  // how the stand-in ad network answers
  // Careers played side by side, and how many at once (see SimUsage).
  int careers = 1;
  int jobs = 1;
  // The number of the first career (careers firstCareer to firstCareer+careers-1), given when a
  // sweep is split over several runs; such a run prints the careers' lines even for one career.
  int firstCareer = 1;
  bool shard = false;
  // Instead of playing: the --json outputs of shard runs, summed into the line one run prints.
  bool merge = false;
  std::vector<std::string> mergeFiles;
  bool json = false;
  std::string verifyReplay;  // a replay to play headless and check instead of playing matches
  bool help = false;
  bool version = false;
};

// Fills `options`; returns a one-line error, or an empty text when all was understood.
std::string ParseSimOptions(const std::vector<std::string>& args, SimOptions& options);
// The command line as declared, reading into `options` (`sawMatches` set once --matches is
// read): the parser, the help and the manual page all come from it.
void DeclareSimOptions(CLI::App& cli, SimOptions& options, bool& sawMatches);
// The help, written from the same declarations the parser reads.
std::string SimUsage();

}  // namespace sim

#pragma once

#include <map>
#include <string>
#include <vector>

namespace sim {

// Figures of how matches feel, gathered over a run and split by stage: how often the player
// won, how long a fighter that was hit takes to be out (seconds from its last accepted hit to
// its elimination), how many eliminations came without any hit in that match, and how many
// eliminations were credited to a fighter as kills.
class MatchFigures {
 public:
  struct Spread {
    int count = 0;
    double p10 = 0;
    double median = 0;
    double p90 = 0;
  };
  struct Stage {
    int stage = -1;  // -1 for the whole run
    int matches = 0;
    int playerWins = 0;
    int eliminations = 0;
    int withoutHit = 0;
    int kills = 0;
    Spread fallSeconds;
    double WinShare() const { return matches ? static_cast<double>(playerWins) / matches : 0; }
    double KillsPerMatch() const { return matches ? static_cast<double>(kills) / matches : 0; }
    double WithoutHitShare() const { return eliminations ? static_cast<double>(withoutHit) / eliminations : 0; }
  };

  void BeginMatch(int stage);
  // A knock-back accepted by `fighter` (any stable identity of it for this match).
  void Hit(const void* fighter, double time);
  void Eliminated(const void* fighter, double time, bool credited);
  // Counts the match that began last; eliminations of a match that never ends are kept too.
  void EndMatch(bool playerWon);

  // One entry per stage that was played, in stage order.
  std::vector<Stage> Stages() const;
  Stage Whole() const;

  // Linear interpolation between the closest ranks; all zero for no values.
  static Spread SpreadOf(std::vector<double> values);

 private:
  struct Tally {
    int matches = 0;
    int playerWins = 0;
    int eliminations = 0;
    int withoutHit = 0;
    int kills = 0;
    std::vector<double> fallSeconds;
  };
  Stage Summarise(int stage, const Tally& tally) const;

  int stage_ = -1;
  std::map<const void*, double> lastHit_;  // this match only
  std::map<int, Tally> tallies_;
};

}  // namespace sim

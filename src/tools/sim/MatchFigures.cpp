#include "tools/sim/MatchFigures.h"

#include <algorithm>
#include <cmath>

namespace sim {

void MatchFigures::BeginMatch(int stage) {
  stage_ = stage;
  lastHit_.clear();
}

void MatchFigures::Hit(const void* fighter, double time) { lastHit_[fighter] = time; }

void MatchFigures::Eliminated(const void* fighter, double time, bool credited) {
  Tally& tally = tallies_[stage_];
  ++tally.eliminations;
  if (credited) ++tally.kills;
  auto hit = lastHit_.find(fighter);
  if (hit == lastHit_.end()) {
    ++tally.withoutHit;
  } else {
    tally.fallSeconds.push_back(time - hit->second);
    lastHit_.erase(hit);
  }
}

void MatchFigures::EndMatch(bool playerWon) {
  Tally& tally = tallies_[stage_];
  ++tally.matches;
  if (playerWon) ++tally.playerWins;
}

MatchFigures::Spread MatchFigures::SpreadOf(std::vector<double> values) {
  Spread spread;
  spread.count = static_cast<int>(values.size());
  if (values.empty()) return spread;
  std::sort(values.begin(), values.end());
  auto at = [&values](double q) {
    const double rank = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (rank - static_cast<double>(below));
  };
  spread.p10 = at(0.1);
  spread.median = at(0.5);
  spread.p90 = at(0.9);
  return spread;
}

MatchFigures::Stage MatchFigures::Summarise(int stage, const Tally& tally) const {
  Stage s;
  s.stage = stage;
  s.matches = tally.matches;
  s.playerWins = tally.playerWins;
  s.eliminations = tally.eliminations;
  s.withoutHit = tally.withoutHit;
  s.kills = tally.kills;
  s.fallSeconds = SpreadOf(tally.fallSeconds);
  return s;
}

std::vector<MatchFigures::Stage> MatchFigures::Stages() const {
  std::vector<Stage> stages;
  for (const auto& [stage, tally] : tallies_) stages.push_back(Summarise(stage, tally));
  return stages;
}

MatchFigures::Stage MatchFigures::Whole() const {
  Tally all;
  for (const auto& [stage, tally] : tallies_) {
    all.matches += tally.matches;
    all.playerWins += tally.playerWins;
    all.eliminations += tally.eliminations;
    all.withoutHit += tally.withoutHit;
    all.kills += tally.kills;
    all.fallSeconds.insert(all.fallSeconds.end(), tally.fallSeconds.begin(), tally.fallSeconds.end());
  }
  return Summarise(-1, all);
}

}  // namespace sim

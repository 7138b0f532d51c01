#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "tools/sim/MatchFigures.h"
#include "tools/sim/SimOptions.h"

class HoldBigBallActor;
namespace debug {
class FlowDriver;
}

namespace sim {

// Watches the matches of a simulation run: who fell in which order, who won, how long it took;
// prints a line per match and ends the run after the last one.
class MatchRecorder : public engine::Component {
 public:
  // Watches the matches that `driver` plays and tells it when to stop and when a match is over.
  static MatchRecorder& Attach(debug::FlowDriver& driver, const SimOptions& options);

  bool Finished() const { return finished_; }
  // `failedSaves`: files of the career whose last write, retries included, did not reach the disk.
  void PrintSummary(double simulatedSeconds, double wallSeconds, int failedSaves) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Place {
    std::string name;
    int kills = 0;
    bool player = false;
  };
  void BeginMatch();
  void BeginPlay();
  void WatchHits(HoldBigBallActor& fighter);
  void OnEliminated(HoldBigBallActor& fighter);
  void OnWinner(HoldBigBallActor& fighter);
  bool Decided() const { return decided_ || timedOut_; }
  void EndMatch();
  static Place PlaceOf(const HoldBigBallActor& fighter, bool isPlayer);

  SimOptions options_;
  int matchesStarted_ = 0;
  int timeouts_ = 0;
  bool finished_ = false;
  bool inMatch_ = false;
  int stage_ = -1;
  double playStart_ = 0;
  double length_ = 0;
  bool playing_ = false;
  bool decided_ = false;
  bool timedOut_ = false;
  bool playerWon_ = false;
  std::vector<Place> fallen_;  // in the order they fell
  std::vector<Place> standing_;  // the winner, or those left at a timeout
  // Achieved since the last match line (the first line also carries those of the start-up).
  std::vector<std::string> achieved_;
  MatchFigures figures_;
  // The roulette's rewards paid this run, one entry per row of its table.
  struct Reward {
    std::string name;
    float probability = 0;
    int drawn = 0;
  };
  std::vector<Reward> rewards_;
  int SpinsPaid() const;
  double Share(const Reward& r) const;
  bool watchingPlayer_ = false;  // the player's fighter lives for the whole run
  // With --wear-new-skins: the driver, the characters it wore in order, the one worn in the
  // match under way, and the end of the run held back until the last visit at the title is over.
  debug::FlowDriver* driver_ = nullptr;
  std::vector<std::string> worn_;
  std::string wearing_;
  bool lastMatchOver_ = false;
  bool sawLastVisit_ = false;
  int framesAfterLast_ = 0;
};

}  // namespace sim

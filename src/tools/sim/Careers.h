#pragma once

#include <functional>

#include "tools/sim/SimOptions.h"

namespace sim {

// What one career's run adds to the line over all careers.
struct CareerTotals {
  int matches = 0;
  int failedSaves = 0;
  double simulatedSeconds = 0;
};

// One career in the calling process: plays it, prints its lines to stdout and its errors to
// stderr, fills `totals` and gives the exit status a single-career run would give.
using PlayCareer = std::function<int(const SimOptions& career, CareerTotals& totals)>;

// The options of career `career` (options.firstCareer onwards) of a run: seed S+career-1, kept in
// DIR/career-<career> when the run has a data directory, and a single career with one job.
SimOptions CareerOptions(const SimOptions& options, int career);

// Plays options.careers careers, up to options.jobs at once, each in a process forked for it
// before anything of the game is made (so that every career starts from the same clean
// process, whatever the number of jobs). A career's output is held back until it and every
// career before it are over, then printed under a heading line ("career k  seed S", or
// {"career":k,"seed":S} with --json), stdout and stderr alike; last comes a line over all of
// them. The output is therefore the same for every number of jobs, wall times aside. Returns
// the highest exit status of the careers (a career ended by a signal counts as 1, and so does
// one that could not be started). The caller must not have started threads.
int RunCareers(const SimOptions& options, const PlayCareer& play);

// Reads options.mergeFiles, the --json outputs of runs of careers (shards of one sweep, in any
// order), and prints the line over all their careers as one run of them prints it; the wall
// time is the sum of the runs'. Returns the highest exit status of the careers, or 2 when a
// file cannot be read, holds no career or repeats a career another file holds.
int MergeCareers(const SimOptions& options);

}  // namespace sim

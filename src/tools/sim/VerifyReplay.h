#pragma once

#include "tools/sim/SimOptions.h"

namespace sim {

// --verify-replay: plays the replay headless on a scratch data directory and sets it against
// what the file recorded; prints the verdict and returns the exit status (see SimUsage).
int VerifyReplay(const SimOptions& options);

}  // namespace sim

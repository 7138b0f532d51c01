#pragma once

#include "app/Options.h"

namespace app {

// Runs the game in an SDL2 window with an OpenGL ES 3.0 context until the window is closed or
// the frame or time limit of `options` is reached. Returns the exit code.
int RunWindow(const Options& options);

}  // namespace app

// The same, as the window front module exports it (the game opens the module only for a window).
extern "C" int rimeholt_run_window(const app::Options& options);

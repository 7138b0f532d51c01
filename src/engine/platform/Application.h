#pragma once

namespace engine {

// How the platform runs the game. Going to the background, coming back and closing are
// reported through Input (OnApplicationPause, OnApplicationQuit), in step with the frame.
class Application {
 public:
  // The game runs inside the development editor rather than as a built player. No front of
  // this project is an editor (the desktop window stands in for a player build and takes its
  // cut-outs from --safe-area), so this is false unless a test or tool sets it; every reset of
  // the run clears it.
  static bool isEditor();
  static void SetEditor(bool editor);
};

}  // namespace engine

#pragma once

#if RIMEHOLT_DESKTOP

#include <SDL.h>

namespace app {

// Leaving the window is what going to the background is on a phone. A window out of focus or
// minimised (or an app the system sends to the background) is away: the game hears of it
// (Input's OnApplicationPause) in one more frame that lasts no time, and then no frame runs until
// the window is back; the time away never reaches the game, as the first frame back lasts no
// time either. The front feeds every event here and asks before each frame.
class BackgroundPause {
 public:
  // Reads one event; queues the game's pause or resume when the window goes away or comes back.
  void Handle(const SDL_Event& e);

  bool away() const { return !focused_ || minimised_ || background_; }
  // A frame runs now: always while the window is here, and once after it left.
  bool FrameDue() const { return !away() || !pauseHeard_; }
  // The length to give the frame about to run, from the clock's time since the last frame ran.
  float FrameSeconds(float clockSeconds);

 private:
  void Update(bool wasAway);

  bool focused_ = true;  // a new window counts as in focus until told otherwise
  bool minimised_ = false;
  bool background_ = false;
  bool pauseHeard_ = true;
  bool justBack_ = false;
};

}  // namespace app

#endif  // RIMEHOLT_DESKTOP

#if RIMEHOLT_DESKTOP

#include "app/BackgroundPause.h"

#include "engine/platform/Input.h"

namespace app {

void BackgroundPause::Handle(const SDL_Event& e) {
  const bool wasAway = away();
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND: background_ = true; break;
    case SDL_APP_DIDENTERFOREGROUND: background_ = false; break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        default: return;
      }
      break;
    default: return;
  }
  Update(wasAway);
}

void BackgroundPause::Update(bool wasAway) {
  if (away() == wasAway) return;
  if (away()) {
    engine::Input::Queue(engine::InputEvent::Pause());
    pauseHeard_ = false;
  } else {
    engine::Input::Queue(engine::InputEvent::Resume());
    // Back before the pause frame ran: the game hears both in the same frame.
    pauseHeard_ = true;
    justBack_ = true;
  }
}

float BackgroundPause::FrameSeconds(float clockSeconds) {
  if (away()) {
    pauseHeard_ = true;
    return 0;
  }
  if (justBack_) {
    justBack_ = false;
    return 0;
  }
  return clockSeconds;
}

}  // namespace app

#endif  // RIMEHOLT_DESKTOP

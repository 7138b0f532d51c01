#if RIMEHOLT_DESKTOP

#include "app/ControllerRumble.h"

#include "engine/platform/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace app {

ControllerRumble::ControllerRumble() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  OpenFirst();
  engine::Haptics::SetOutput([this](const engine::Haptics::Request&) {
    if (controller_) SDL_GameControllerRumble(controller_, 0xC000, 0xC000, kRumbleMilliseconds);
#ifdef __EMSCRIPTEN__
    // A phone's browser drives the phone's own motor.
    emscripten_vibrate(kRumbleMilliseconds);
#endif
  });
}

ControllerRumble::~ControllerRumble() {
  engine::Haptics::SetOutput({});
  if (controller_) SDL_GameControllerClose(controller_);
}

void ControllerRumble::OpenFirst() {
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  }
}

void ControllerRumble::Handle(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED && !controller_) {
    controller_ = SDL_GameControllerOpen(e.cdevice.which);
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && controller_ &&
             SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    OpenFirst();
  }
}

}  // namespace app

#endif  // RIMEHOLT_DESKTOP

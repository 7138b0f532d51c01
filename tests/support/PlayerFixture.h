#pragma once

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "support/SceneFixture.h"

namespace player_tests {

// A scene with scripted input on a screen of known size.
class PlayerFixture : public testing_support::SceneFixture {
 protected:
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;

  PlayerFixture() {
    engine::Screen::SetSize(kWidth, kHeight);
    engine::Input::Install(scene());
  }
  ~PlayerFixture() override { engine::Screen::SetSize(kWidth, kHeight); }

  // Queues for the next frame and runs it.
  void Step(const engine::InputEvent& e) {
    engine::Input::Queue(e);
    Frames(1);
  }
};

}  // namespace player_tests

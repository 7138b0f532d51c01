#pragma once

// The whole game scene driven the way a person drives it: pointer presses on the screens' real
// buttons, found by their object names. Shared by the tests of the screens before and after a
// match.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/GameScene.h"
#include "debug/FlowDriver.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Selectable.h"
#include "gui/ScreenNavigator.h"
#include "match/GameStateController.h"
#include "support/SceneFixture.h"

namespace testing_support {

class FlowClickFixture : public SceneFixture {
 protected:
  using GSC = GameStateController;

  // Builds the game in `language` (a LangManager code) on a portrait screen and runs it to the
  // title.
  void StartGame(std::string_view language = "en", int rivals = 9) {
    engine::DeviceLanguage::Set(std::string(language));
    engine::Screen::SetSize(1080, 1920);
    content::GameSceneOptions options;
    options.rivals = rivals;
    content::BuildGameScene(scene(), options);
    engine::Input::Install(scene());
    ASSERT_TRUE(RunUntil(GSC::Title, 2.0)) << "the game never reached the title";
    Frames(1);
  }

  // A pointer press and release on the named button, which must be shown and pressable; then
  // the frames the press takes to land.
  void Click(std::string_view button) {
    ASSERT_TRUE(debug::FlowDriver::PressButtonNamed(button)) << "no pressable button \"" << button << "\"";
    Frames(3);
  }
  bool Pressable(std::string_view button) { return ScreenNavigator::FindButton(button) != nullptr; }

  // Runs frames until `state` is current; false when `seconds` of game time pass first.
  bool RunUntil(const GSC::State& state, double seconds) {
    const double end = engine::Time::time() + seconds;
    while (!GSC::NowStateIs(state)) {
      if (engine::Time::time() > end) return false;
      Frames(1);
    }
    return true;
  }
};

}  // namespace testing_support

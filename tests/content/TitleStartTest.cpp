#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/platform/Input.h"
#include "engine/ui/Selectable.h"
#include "gui/ScreenNavigator.h"
#include "match/GameStateController.h"
#include "support/SceneFixture.h"

namespace {

using engine::Input;
using engine::InputEvent;

// A match starts from the title's start button, pressed with the pointer, a finger or Enter.
class TitleStartTest : public testing_support::SceneFixture {
 protected:
  TitleStartTest() {
    content::BuildGameScene(scene(), {});
    Input::Install(scene());
    for (int i = 0; i < 10 && !GameStateController::NowStateIs(GameStateController::Title); ++i) Frames(1);
  }
  engine::Vector2 StartButton() {
    engine::Selectable* start = ScreenNavigator::FindButton("Start Button");
    EXPECT_NE(start, nullptr);
    return start ? ScreenNavigator::ScreenCentre(*start) : engine::Vector2{};
  }
};

TEST_F(TitleStartTest, TheStartButtonRequestsMatchingByClickTapOrEnter) {
  enum class How { Click, Tap, Enter };
  for (How how : {How::Click, How::Tap, How::Enter}) {
    SCOPED_TRACE(static_cast<int>(how));
    Restart();
    content::BuildGameScene(scene(), {});
    Input::Install(scene());
    for (int i = 0; i < 10 && !GameStateController::NowStateIs(GameStateController::Title); ++i) Frames(1);
    ASSERT_TRUE(GameStateController::NowStateIs(GameStateController::Title));
    Frames(3);
    EXPECT_TRUE(GameStateController::NowStateIs(GameStateController::Title));  // nothing pressed, nothing happens
    const engine::Vector2 at = StartButton();
    if (how == How::Click) {
      Input::Queue(InputEvent::MouseMove(at));
      Input::Queue(InputEvent::MouseDown(at));
      Input::Queue(InputEvent::MouseUp(at));
    } else if (how == How::Tap) {
      Input::Queue(InputEvent::TouchDown(1, at));
      Input::Queue(InputEvent::TouchUp(1, at));
    } else {
      Input::Queue(InputEvent::KeyDown(engine::KeyCode::Return));
    }
    Frames(3);
    EXPECT_TRUE(GameStateController::NowStateIs(GameStateController::Matching));
  }
}

TEST_F(TitleStartTest, PressesBesideTheButtonAndOtherKeysStartNothing) {
  ASSERT_TRUE(GameStateController::NowStateIs(GameStateController::Title));
  const engine::Vector2 beside{StartButton().x, StartButton().y + 400};
  Input::Queue(InputEvent::MouseDown(beside));
  Input::Queue(InputEvent::MouseUp(beside));
  Input::Queue(InputEvent::KeyDown(engine::KeyCode::Space));
  Input::Queue(InputEvent::MouseDown(StartButton(), 1));
  Frames(4);
  EXPECT_TRUE(GameStateController::NowStateIs(GameStateController::Title));
}

}  // namespace

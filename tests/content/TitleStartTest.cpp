#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/platform/Input.h"
#include "match/GameStateController.h"
#include "support/SceneFixture.h"

namespace {

using engine::Input;
using engine::InputEvent;

class TitleStartTest : public testing_support::SceneFixture, public ::testing::WithParamInterface<InputEvent> {
 protected:
  TitleStartTest() {
    content::BuildGameScene(scene(), {});
    Input::Install(scene());
    for (int i = 0; i < 10 && !GameStateController::NowStateIs(GameStateController::Title); ++i) Frames(1);
  }
};

TEST_P(TitleStartTest, APressOnTheTitleRequestsMatching) {
  ASSERT_TRUE(GameStateController::NowStateIs(GameStateController::Title));
  Frames(3);
  EXPECT_TRUE(GameStateController::NowStateIs(GameStateController::Title));  // nothing pressed, nothing happens
  Input::Queue(GetParam());
  Frames(1);
  EXPECT_TRUE(GameStateController::NowStateIs(GameStateController::Matching));
}

INSTANTIATE_TEST_SUITE_P(ClickTapOrSpace, TitleStartTest,
                         ::testing::Values(InputEvent::MouseDown({270, 480}), InputEvent::TouchDown(1, {100, 100}),
                                           InputEvent::KeyDown(engine::KeyCode::Space)));

using TitleIgnoresTest = TitleStartTest;
TEST_F(TitleIgnoresTest, OtherKeysReleasesAndOtherButtons) {
  ASSERT_TRUE(GameStateController::NowStateIs(GameStateController::Title));
  Input::Queue(InputEvent::KeyDown(engine::KeyCode::Return));
  Input::Queue(InputEvent::MouseUp({0, 0}));
  Input::Queue(InputEvent::MouseDown({0, 0}, 1));
  Frames(2);
  EXPECT_TRUE(GameStateController::NowStateIs(GameStateController::Title));
}

}  // namespace

#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/platform/Input.h"
#include "match/GameStateController.h"
#include "support/SceneFixture.h"

namespace {

using GSC = GameStateController;

using GameSceneFlowTest = testing_support::SceneFixture;

// Until the screens exist, the player starts a match from the title and the rest of the flow
// is pressed for them: matching, the countdown and play follow on their own.
TEST_F(GameSceneFlowTest, ASpaceOnTheTitleStartsAMatchThatReachesPlay) {
  content::BuildGameScene(scene(), {});
  Frames(2);
  ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  Seconds(3);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Title)) << "nothing starts a match by itself";
  engine::Input::Queue(engine::InputEvent::KeyDown(engine::KeyCode::Space));
  engine::Input::Queue(engine::InputEvent::KeyUp(engine::KeyCode::Space));
  Frames(2);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Matching));
  Seconds(1.4);
  EXPECT_TRUE(GSC::NowStateIs(GSC::CountDown));
  Seconds(2.1);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Game));
}

}  // namespace

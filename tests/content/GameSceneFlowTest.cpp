#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/platform/Input.h"
#include "match/GameStateController.h"
#include "support/SceneFixture.h"

namespace {

using GSC = GameStateController;

using GameSceneFlowTest = testing_support::SceneFixture;

// The player starts a match from the title (Enter presses its start button); matching, the
// countdown and play follow on their own.
TEST_F(GameSceneFlowTest, EnterOnTheTitleStartsAMatchThatReachesPlay) {
  content::BuildGameScene(scene(), {});
  Frames(2);
  ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  Seconds(3);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Title)) << "nothing starts a match by itself";
  engine::Input::Queue(engine::InputEvent::KeyDown(engine::KeyCode::Return));
  engine::Input::Queue(engine::InputEvent::KeyUp(engine::KeyCode::Return));
  Frames(2);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Matching));
  // The rivals (five) join after pauses of at most 1.41 s each, then 1.3 s pass.
  for (int i = 0; i < 800 && GSC::NowStateIs(GSC::Matching); ++i) Frames(1);
  EXPECT_TRUE(GSC::NowStateIs(GSC::CountDown));
  Seconds(2.1);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Game));
}

}  // namespace

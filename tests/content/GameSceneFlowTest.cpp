#include <gtest/gtest.h>

#include "combat/camera/PlayCamState.h"
#include "combat/player/PlayerStateController.h"
#include "content/GameScene.h"
#include "engine/platform/Input.h"
#include "gui/LangManager.h"
#include "match/ChangeLightMan.h"
#include "match/GameStateController.h"
#include "progress/LevelStageUnitScoreMan.h"
#include "progress/SnowScoreMan.h"
#include "support/SceneFixture.h"
#include "ucenter/GameAchieveMan.h"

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

// The lower folders read the score and the texts only through hooks; the built scene points
// each at the career's values and the localization table.
TEST_F(GameSceneFlowTest, TheSceneHooksTheLowerFoldersToTheScoreAndTheTexts) {
  for (int i = 0; i < 3; ++i) QelBase::StageSystem::LevelStageUnitScoreMan::Default().StartStage(0);
  content::BuildGameScene(scene(), {});
  Frames(2);
  SnowScoreMan& score = *SnowScoreMan::Instance();
  score.RPRank.SetValue(7);
  score.playerOrder = 4;

  PlayerStateController& control = *PlayerStateController::Instance();
  ASSERT_TRUE(control.PlayerRank);
  EXPECT_EQ(control.PlayerRank(), 7);
  auto* cams = scene().FindObjectOfType<PlayCamState>();
  ASSERT_TRUE(cams && cams->PlayerOrder);
  EXPECT_EQ(cams->PlayerOrder(), 4);
  ChangeLightMan& looks = *ChangeLightMan::Instance();
  ASSERT_TRUE(looks.PlayCount);
  EXPECT_EQ(looks.PlayCount(), 3);
  EXPECT_EQ(looks.timeIndex, static_cast<int>(ChangeLightMan::LightTime::Evening)) << "resumed from the third match";

  GameAchieveMan::Unit* diamond = GameAchieveMan::Instance()->Find("Rank3Diamond");
  ASSERT_NE(diamond, nullptr);
  EXPECT_EQ(diamond->Description, LangManager::GetInstance()->GetString("RANKTODIAMOND"));
  EXPECT_NE(diamond->Description, "RANKTODIAMOND");
}

}  // namespace

#include <gtest/gtest.h>

#include "combat/fighter/BaseShootActor.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "combat/player/NewbieDirHelper.h"
#include "combat/input/NewbieSwipeCtrl.h"
#include "combat/input/NewbieSwipeCtrlView.h"
#include "combat/player/PlayerStateController.h"
#include "combat/input/SnowInputDirector.h"
#include "combat/camera/PlayCamState.h"
#include "combat/camera/RigCamTarget.h"
#include "content/CombatTemplates.h"
#include "content/GameScene.h"
#include "content/PlayerContent.h"
#include "debug/Autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "match/HoltPlayManager.h"
#include "support/PlayerFixture.h"

namespace {

using engine::GameObject;

class PlayerContentTest : public player_tests::PlayerFixture {};

TEST_F(PlayerContentTest, EquippedPlayerSteersByTheStickWithoutAPilot) {
  HoldBigBallActor* player = nullptr;
  GameObject* screen = nullptr;
  {
    engine::SceneBuild build;
    player = &content::BuildFighter(GameObject::Create("Player"));
    PlayerStateController& control = content::EquipPlayer(*player);
    EXPECT_EQ(&control.gameObject(), &player->gameObject());
    screen = &content::BuildPlayerScreen(*player->GetComponent<NewbieSwipeCtrl>());
  }
  Frames(1);
  auto* swipe = player->GetComponent<NewbieSwipeCtrl>();
  ASSERT_NE(swipe, nullptr);
  EXPECT_EQ(player->input.get(), swipe);
  EXPECT_NE(player->GetComponent<BaseShootActor>(), nullptr);
  EXPECT_EQ(scene().FindObjectOfType<debug::Autopilot>(true), nullptr) << "normal play has no pilot";
  auto* marker = player->gameObject().GetComponentInChildren<SnowInputDirector>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->input.get(), swipe);
  auto* view = screen->GetComponentInChildren<NewbieSwipeCtrlView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->input.get(), swipe);
}

TEST_F(PlayerContentTest, GameSceneGivesThePlayerTheStickAndTheCameraItsRig) {
  content::BuildGameScene(scene(), {});
  Frames(3);
  HoldBigBallActor* player = HoltPlayManager::Instance()->Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->input.get(), player->GetComponent<NewbieSwipeCtrl>());
  EXPECT_EQ(PlayerStateController::Instance()->player.get(), player);
  EXPECT_EQ(scene().FindObjectOfType<debug::Autopilot>(true), nullptr) << "normal play has no pilot";
  auto* cams = scene().FindObjectOfType<PlayCamState>();
  ASSERT_NE(cams, nullptr);
  EXPECT_EQ(cams->camera.get(), engine::Camera::main());
  EXPECT_EQ(cams->cameraRig.get(), engine::Camera::main()->GetComponent<RigCamTarget>());
  EXPECT_EQ(cams->index, PlayCamState::kTitlePose);
}

TEST_F(PlayerContentTest, RivalPointerTemplateNamesItsRival) {
  auto& rival = GameObject::Create("Rival").AddComponent<HoldBigBallActor>();
  rival.PlayerName = "Viper";
  GameObject& copy = content::RivalPointerTemplate().Instantiate();
  auto* pointer = copy.GetComponent<NewbieDirHelper>();
  ASSERT_NE(pointer, nullptr);
  pointer->Init(rival, engine::Color::red());
  auto* text = copy.GetComponentInChildren<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "▲\nViper");
  // No camera yet: out of sight rather than a fault.
  pointer->UpdatePosition();
  EXPECT_EQ(copy.transform().position(), NewbieDirHelper::kGonePosition);
}

}  // namespace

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
#include "combat/fighter/BigSnowBall.h"
#include "content/CombatTemplates.h"
#include "content/GameScene.h"
#include "content/PlayerContent.h"
#include "debug/Autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "match/GameStateController.h"
#include "engine/physics/Rigidbody.h"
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

// A hit that throws the player's fighter off: the play camera keeps it in the picture, feet and
// head, every frame of its flight until it is out, in the game's own scene and camera, whether
// it is thrown high, far, toward the camera or away, from the middle or from near the rim.
TEST_F(PlayerContentTest, ThePlayCameraKeepsTheThrownPlayerInViewUntilItIsOut) {
  content::BuildGameScene(scene(), {.seed = 3, .rivals = 1});
  Frames(2);
  HoldBigBallActor* player = HoltPlayManager::Instance()->Player();
  ASSERT_NE(player, nullptr);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  struct Case {
    const char* name;
    engine::Vector3 from;  // where the player stands when hit
    engine::Vector3 push;  // the ball's way, level
    float size;
  };
  const Case cases[] = {
      {"a big ball across, from the middle", {0, 0, 0}, {1, 0, 0}, 3},
      {"a giant's ball toward the camera", {0, 0, 0}, {0, 0, -1}, 6},
      {"away from the camera, near the far rim", {0, 0, 8}, {0, 0, 1}, 2},
      {"sideways off the near corner", {-6, 0, -6}, {-0.6f, 0, -0.8f}, 4},
  };
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameStateController::ShiftTo(GameStateController::Matching);
    for (int i = 0; i < 1200 && !GameStateController::NowStateIs(GameStateController::Game); ++i) Frames(1);
    ASSERT_TRUE(GameStateController::NowStateIs(GameStateController::Game));
    // The rival waits still on the far side, so that the match goes on for the whole flight.
    for (auto& rival : HoltPlayManager::Instance()->ActiveEnemies) {
      rival->input = nullptr;
      if (rival->rigid) rival->rigid->isKinematic = true;
      rival->transform().setPosition(c.from - c.push * 4);
    }
    player->transform().setPosition(c.from);
    Frames(2);
    player->OnHitBySnowBall(BigSnowBall::KnockBack(c.size, c.push), c.size, nullptr);
    int frames = 0;
    float highest = 0;
    for (; frames < 600 && !player->isDead; ++frames) {
      Frames(1);
      if (player->isDead) break;
      const engine::Vector3 feet = player->transform().position();
      highest = std::max(highest, feet.y);
      for (const engine::Vector3& point : {feet, feet + engine::Vector3{0, 1.2f * player->ScaleFactor(), 0}}) {
        const engine::Vector3 seen = camera->WorldToScreenPoint(point);
        ASSERT_TRUE(seen.z > 0 && seen.x >= 0 && seen.x <= w && seen.y >= 0 && seen.y <= h)
            << "out of the picture at frame " << frames << ": " << point << " seen at " << seen;
      }
    }
    EXPECT_TRUE(player->isDead) << "thrown off and out";
    EXPECT_GT(frames, 20) << "a flight, not a drop";
    EXPECT_GT(highest, 1.0f);
    for (int i = 0; i < 300 && !GameStateController::NowStateIs(GameStateController::Result); ++i) Frames(1);
    GameStateController::ShiftTo(GameStateController::Back);
    Frames(2);
    ASSERT_TRUE(GameStateController::NowStateIs(GameStateController::Title));
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>

#include "combat/camera/PlayCamState.h"
#include "combat/camera/RigCamTarget.h"
#include "engine/render/Camera.h"
#include "match/InitConfigManager.h"
#include "combat/FlowFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using player_tests::GSC;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(Vector3::Distance(actual, expected), 0, tolerance) << actual << " vs " << expected;
}

// The camera carries its own rig, as the game scene has it.
class PlayCamStateTest : public player_tests::FlowFixture {
 protected:
  PlayCamStateTest() {
    {
      engine::SceneBuild build;
      GameObject& cameraObject = GameObject::Create("Main Camera");
      camera = &cameraObject.AddComponent<engine::Camera>();
      rig = &cameraObject.AddComponent<RigCamTarget>();
      rig->ratioBySize = 0.5f;
      cams = &GameObject::Create("PlayCamState").AddComponent<PlayCamState>();
      cams->Player = fighter;
      cams->camera = camera;
      cams->cameraRig = rig;
      cams->InTitleSetting = {{0, 3, -12}, {10, 0, 0}, 40};
      cams->InGameSetting = {{0, 8, -6}, {50, 0, 0}, 60};  // 10 from the player's start
      cams->PlayerOrder = [this] { return playerOrder; };
      InitConfigManager::Instance()->enableKillCameraResult = true;
      killer = GameObject::Create("Rival").AddComponent<HoldBigBallActor>();
    }
    Frames(1);
  }

  // Plays a match in which the player is knocked off by `blow` and finishes at `order`.
  void LoseTo(engine::Ref<HoldBigBallActor> blow, int order, bool killerFell = false) {
    ToGame();
    if (killer) {
      killer->transform().setPosition({4, 0, 4});
      killer->isDead = killerFell;  // after the countdown, which revives every fighter
    }
    fighter->lastBlowPlayer = blow;
    Go({&GSC::LosePlayer});
    playerOrder = order;
    Go({&GSC::Result});
  }

  engine::Camera* camera = nullptr;
  RigCamTarget* rig = nullptr;
  PlayCamState* cams = nullptr;
  engine::Ref<HoldBigBallActor> killer;
  int playerOrder = 0;
};

TEST_F(PlayCamStateTest, TitlePoseUntilTheCountdownThenFollowsThePlayer) {
  EXPECT_EQ(cams->index, PlayCamState::kTitlePose);
  EXPECT_FALSE(rig->enabled());
  ExpectNear(camera->transform().position(), {0, 3, -12});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);

  Go({&GSC::Matching, &GSC::CountDown});
  EXPECT_EQ(cams->index, PlayCamState::kGamePose);
  EXPECT_TRUE(rig->enabled());
  EXPECT_EQ(rig->Target.get(), &fighter->gameObject());
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
  EXPECT_NEAR(Vector3::Distance(camera->transform().position(), fighter->transform().position()), 7.5f, 1e-3);
  EXPECT_NEAR(camera->transform().eulerAngles().x, 50, 1e-3);

  Go({&GSC::Game});
  fighter->transform().setPosition({2, 0, 3});
  Frames(1);
  ExpectNear(camera->transform().position(), Vector3{2, 0, 3} + Vector3{0, 0.8f, -0.6f} * 7.5f);

  Go({&GSC::Success});
  EXPECT_FALSE(rig->enabled()) << "frozen from a win";
  Go({&GSC::Result, &GSC::Back});
  EXPECT_EQ(cams->index, PlayCamState::kTitlePose);
  ExpectNear(camera->transform().position(), {0, 3, -12});
}

TEST_F(PlayCamStateTest, TitlePoseTwiceChangesNothingTheSecondTime) {
  camera->transform().setPosition({1, 2, 3});
  cams->ChangeTitleState();
  ExpectNear(camera->transform().position(), {1, 2, 3});
  cams->ChangeGameState();
  cams->ChangeTitleState();
  ExpectNear(camera->transform().position(), {0, 3, -12});
}

TEST_F(PlayCamStateTest, KillCameraFollowsTheLivingKillerUntilItFalls) {
  LoseTo(killer, 2);
  ASSERT_TRUE(cams->isKillCamMode());
  EXPECT_TRUE(rig->enabled());
  EXPECT_EQ(rig->Target.get(), &killer->gameObject());
  Frames(1);
  EXPECT_NEAR(Vector3::Distance(camera->transform().position(), killer->transform().position()), 7.5f, 1e-3);

  killer->isDead = true;
  killer->OnDead.Invoke();
  EXPECT_FALSE(rig->enabled());
}

TEST_F(PlayCamStateTest, NoKillCameraWithoutALivingKillerOrAfterAWin) {
  struct Case {
    const char* name;
    bool hit;
    bool killerDead;
    bool killerGone;
    int order;
    bool switchOn;
  };
  const Case cases[] = {
      {"lost without being hit", false, false, false, 2, true},
      {"the killer already fell", true, true, false, 3, true},
      {"the killer's object is gone", true, false, true, 2, true},
      {"won", true, false, false, 1, true},
      {"switch off", true, false, false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!killer) killer = GameObject::Create("Rival").AddComponent<HoldBigBallActor>();
    InitConfigManager::Instance()->enableKillCameraResult = c.switchOn;
    engine::Ref<HoldBigBallActor> blow = c.hit ? killer : nullptr;
    if (c.killerGone) {
      engine::Destroy(killer->gameObject());
      Frames(1);
    }
    LoseTo(blow, c.order, c.killerDead);
    EXPECT_FALSE(rig->enabled());
    Go({&GSC::Back});
  }
}

}  // namespace

namespace {

TEST_F(PlayCamStateTest, TheFollowedPointStaysOverTheFieldWithinItsBounds) {
  rig->minFollowHeight = -1;
  rig->maxFollowHeight = 3;
  rig->maxFollowRadius = 12;
  struct Case {
    Vector3 target, followed;
  };
  const Case cases[] = {
      {{2, 0, 3}, {2, 0, 3}},          // on the field: followed as it is
      {{0, 20, 0}, {0, 3, 0}},         // thrown high
      {{5, -9, 0}, {5, -1, 0}},        // dropping into the depths
      {{30, 1, 40}, {7.2f, 1, 9.6f}},  // thrown far out: pulled back to 12 from the centre
  };
  for (const Case& c : cases) ExpectNear(rig->FollowPoint(c.target), c.followed);

  Go({&GSC::Matching, &GSC::CountDown, &GSC::Game});
  fighter->transform().setPosition({0, 20, 0});
  Frames(1);
  ExpectNear(camera->transform().position(), Vector3{0, 3, 0} + Vector3{0, 0.8f, -0.6f} * 7.5f);
}

TEST_F(PlayCamStateTest, AHitOnThePlayerShakesTheCameraBrieflyAndAWinTurnsItToTheWinner) {
  Go({&GSC::Matching, &GSC::CountDown, &GSC::Game});
  Frames(1);
  const Vector3 rest = camera->transform().position();
  fighter->OnJumping.Invoke({0, 1050, 1500});
  float largest = 0;
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    largest = std::max(largest, Vector3::Distance(camera->transform().position(), rest));
  }
  EXPECT_GT(largest, 0.05f);
  EXPECT_LT(largest, 3 * cams->ShakeAmplitude);
  Seconds(cams->ShakeSeconds);
  ExpectNear(camera->transform().position(), rest);

  // The winner's view: eased in from the play pose, then held on the winner's front.
  fighter->transform().setPosition({2, 0, 3});
  fighter->transform().setEulerAngles({0, 90, 0});  // facing +x
  Go({&GSC::Success});
  Frames(1);
  EXPECT_LT(Vector3::Distance(camera->transform().position(), cams->WinSetting().position),
            Vector3::Distance(rest, cams->WinSetting().position) + 1e-3f);
  Seconds(cams->WinSeconds + 0.1);
  const PlayCamState::CameraSetting win = cams->WinSetting();
  ExpectNear(camera->transform().position(), win.position, 1e-2f);
  EXPECT_GT(win.position.x, 2 + cams->WinDistance - 0.1f) << "in front of the winner";
  const Vector3 look = camera->transform().forward();
  const Vector3 toWinner = (fighter->transform().position() + Vector3{0, 0.6f, 0} - camera->transform().position()).normalized();
  EXPECT_GT(Vector3::Dot(look, toWinner), 0.999f);
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/pools/BasePoolMan.h"
#include "combat/fighter/BigSnowBall.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "combat/input/IRimeholtInput.h"
#include "content/CombatTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "match/GameStateController.h"
#include "match/InitConfigManager.h"
#include "support/SceneFixture.h"

namespace combat_testing {

using GSC = GameStateController;
using engine::Vector3;

// Drives the fighters' physics step the way the match manager does: status, then position, for
// each in order, every step of the states it is told.
class FighterDriver : public engine::Component {
 public:
  std::vector<engine::Ref<HoldBigBallActor>> fighters;
  bool enabledInAllStates = false;

 protected:
  void FixedUpdate() override {
    if (!enabledInAllStates && !GSC::NowStateIs(GSC::Game)) return;
    for (auto& f : fighters) {
      if (!f || !f->gameObject().activeInHierarchy()) continue;
      f->UpdateStatus();
      f->UpdatePosition();
    }
  }
};

// A small arena with real physics: a flat 30 x 30 field on "FieldCollider" with its top at
// y = 0, a "DeadArea" trigger below it, a camera, the pools (sized for 7 rivals) and the state
// machine taken to the title.
class CombatFixture : public testing_support::SceneFixture {
 protected:
  static constexpr float kFieldHalf = 15;
  static constexpr float kDeadAreaTop = -5;

  CombatFixture() {
    engine::SceneBuild build;
    engine::GameObject::Create("GameStateController").AddComponent<GSC>();
    driver = &engine::GameObject::Create("Driver").AddComponent<FighterDriver>();

    engine::GameObject& cam = engine::GameObject::Create("MainCamera");
    cam.setTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    cam.transform().setPosition({0, 12, -12});
    cam.transform().setEulerAngles({45, 0, 0});
    camera = &cam.transform();

    field = &engine::GameObject::Create("Field");
    field->setLayer(engine::LayerMask::NameToLayer("FieldCollider"));
    auto& ground = field->AddComponent<engine::BoxCollider>();
    ground.size = {2 * kFieldHalf, 1, 2 * kFieldHalf};
    ground.center = {0, -0.5f, 0};

    engine::GameObject& dead = engine::GameObject::Create("DeadArea");
    dead.setTag("DeadArea");
    dead.transform().setPosition({0, kDeadAreaTop - 1, 0});
    auto& zone = dead.AddComponent<engine::BoxCollider>();
    zone.isTrigger = true;
    zone.size = {400, 2, 400};

    pools = &content::BuildPools(camera, 7);
  }

  FighterDriver* driver = nullptr;
  engine::Transform* camera = nullptr;
  engine::GameObject* field = nullptr;
  BasePoolMan* pools = nullptr;

  // A fighter from the content template, standing at `position` facing `headingDeg`, driven by
  // the driver. Its input is a bare steering input the test sets.
  HoldBigBallActor& MakeFighter(const std::string& name, Vector3 position, float headingDeg = 0) {
    engine::SceneBuild build;
    engine::GameObject& root = engine::GameObject::Create(name);
    HoldBigBallActor& fighter = content::BuildFighter(root);
    fighter.input = &root.AddComponent<IRimeholtInput>();
    fighter.PlayerName = name;
    root.transform().setPosition(position);
    root.transform().setEulerAngles({0, headingDeg, 0});
    driver->fighters.emplace_back(&fighter);
    return fighter;
  }

  // A ball from the pool, placed free on the field (not held), of the given size.
  BigSnowBall& FreeBall(Vector3 position, float size, HoldBigBallActor* owner = nullptr) {
    BigSnowBall* ball = pools->snowballPool()->Get();
    EXPECT_NE(ball, nullptr);
    ball->transform().setPosition(position);
    ball->Size = size;
    ball->transform().setLocalScale(size);
    ball->owner = owner;
    ball->rigid->useGravity = true;
    return *ball;
  }

  void ToTitle() {
    Frames(2);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  }
  void ToCountDown() {
    ToTitle();
    GSC::ShiftTo(GSC::Matching);
    GSC::ShiftTo(GSC::CountDown);
  }
  void ToGame() {
    ToTitle();
    FromTitleToGame();
  }
  void FromTitleToGame() {
    GSC::ShiftTo(GSC::Matching);
    GSC::ShiftTo(GSC::CountDown);
    GSC::ShiftTo(GSC::Game);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Game));
  }
  void ResultBackToTitle() {
    GSC::ShiftTo(GSC::Success);
    GSC::ShiftTo(GSC::Result);
    GSC::ShiftTo(GSC::Back);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  }

  void Steps(int n) {
    // One physics step per frame.
    SetFrameSeconds(engine::Time::fixedDeltaTime());
    Frames(n);
  }

  static bool InPool(const BigSnowBall& ball) { return !ball.gameObject().activeSelf(); }
};

inline void ExpectNear(Vector3 a, Vector3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace combat_testing

// The field's own ground probe against the physics world's ray test: the same answer for every
// ray, on every stage, with parts at rest, falling and turned, and while the world has not yet
// been given a part's new pose.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "combat/field/ScopeField.h"
#include "content/Stages.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "support/SceneFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class FieldProbeTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    engine::SceneBuild build;
    stages = content::BuildStages(nullptr);
  }

  void Show(ScopeField* shown) {
    for (ScopeField* stage : stages) stage->gameObject().SetActive(stage == shown);
    Frames(1);
  }

  // Rays mostly straight down (as the probes cast them) from over and beside the field, the rest
  // in any direction; lengths from a few hundredths to a few units. Returns how many hit.
  int Compare(ScopeField& stage, std::mt19937& random, int rays) {
    std::uniform_real_distribution<float> across(-16, 16), height(-3, 3), unit(-1, 1), length(0.02f, 6);
    const int ground = engine::LayerMask::GetMask("FieldCollider");
    int hits = 0, mismatches = 0;
    std::ostringstream first;
    for (int i = 0; i < rays; ++i) {
      const Vector3 origin{across(random), height(random), across(random)};
      Vector3 direction = Vector3::down();
      if (i % 3 == 2) direction = Vector3{unit(random), unit(random), unit(random)};
      const float distance = length(random);
      const bool physics = engine::Physics::Raycast(origin, direction, distance, ground);
      const bool field = stage.Raycast(origin, direction, distance);
      hits += physics;
      if (physics != field && ++mismatches <= 5) {
        first << "\n  from (" << origin.x << ", " << origin.y << ", " << origin.z << ") along (" << direction.x << ", "
              << direction.y << ", " << direction.z << ") for " << distance << ": physics " << physics << ", field "
              << field;
      }
    }
    EXPECT_EQ(mismatches, 0) << stage.gameObject().name() << first.str();
    return hits;
  }

  std::vector<ScopeField*> stages;
};

TEST_F(FieldProbeTest, AnswersEveryRayAsThePhysicsWorldDoesOnEveryStage) {
  std::mt19937 random(18);
  for (ScopeField* stage : stages) {
    Show(stage);
    const int hits = Compare(*stage, random, 20000);
    EXPECT_GT(hits, 2000) << stage->gameObject().name() << ": too few rays met the field to show anything";
  }
}

TEST_F(FieldProbeTest, FollowsPartsAsThePhysicsWorldPlacesThem) {
  std::mt19937 random(7);
  for (ScopeField* stage : stages) {
    Show(stage);
    stage->Init();
    ASSERT_GE(stage->BreakableParts.size(), 3u);
    // One part on its way down, one turned and lifted, one gone below the sea.
    stage->BreakableParts[0]->transform().setLocalPosition({0, -0.7f, 0});
    stage->BreakableParts[1]->transform().setLocalRotation(Quaternion::Euler(12, 30, -8));
    stage->BreakableParts[1]->transform().setLocalPosition({0.4f, 0.5f, -0.3f});
    stage->BreakableParts[2]->transform().setLocalPosition({0, -20, 0});
    // Not stepped yet: both still see the parts where they were.
    Compare(*stage, random, 5000);
    Frames(1);
    Compare(*stage, random, 5000);
    // Back at rest.
    for (auto& part : stage->BreakableParts) {
      part->transform().setLocalPosition({});
      part->transform().setLocalRotation(Quaternion::identity());
    }
    Frames(1);
    Compare(*stage, random, 5000);
  }
}

TEST_F(FieldProbeTest, HiddenFieldMeetsNothingAndARayFromInsideAPartMeetsNothing) {
  Show(stages[0]);
  EXPECT_TRUE(stages[0]->Raycast({0, 1, 0}, Vector3::down(), 2));
  // Inside the centre, 0.5 below its top: neither the physics world nor the field meets it.
  EXPECT_FALSE(engine::Physics::Raycast({0, -0.5f, 0}, Vector3::down(), 0.3f, engine::LayerMask::GetMask("FieldCollider")));
  EXPECT_FALSE(stages[0]->Raycast({0, -0.5f, 0}, Vector3::down(), 0.3f));
  EXPECT_FALSE(stages[0]->Raycast({0, 1, 0}, Vector3::up(), 5)) << "away from the field";
  EXPECT_FALSE(stages[0]->Raycast({0, 1, 0}, Vector3::down(), 0.9f)) << "too short to reach the top";
  EXPECT_FALSE(stages[0]->Raycast({0, 1, 0}, Vector3::zero(), 5)) << "no direction";
  Show(stages[1]);
  EXPECT_FALSE(stages[0]->Raycast({0, 1, 0}, Vector3::down(), 2)) << "a field out of play";
  EXPECT_TRUE(stages[1]->Raycast({0, 1, 0}, Vector3::down(), 2));
}

}  // namespace

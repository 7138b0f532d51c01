#include "combat/field/ScopeField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/field/ScopeFieldMan.h"
#include "engine/core/Time.h"
#include "engine/platform/Motion.h"
#include "engine/render/Renderers.h"
#include "match/GameStateController.h"
#include "match/InitConfigManager.h"
#include "support/SceneFixture.h"

namespace {

using GSC = GameStateController;
using engine::GameObject;

class ScopeFieldTest : public testing_support::SceneFixture {
 protected:
  // A stage with `parts` children under its part parent, each with a top and a side material.
  ScopeField& MakeStage(const std::string& name, int parts) {
    GameObject& root = GameObject::Create(name);
    GameObject& partParent = GameObject::Create("parts", &root.transform());
    GameObject& spawnParent = GameObject::Create("spawns", &root.transform());
    for (int i = 0; i < parts; ++i) {
      auto& renderer = GameObject::Create("part " + std::to_string(i), &partParent.transform())
                           .AddComponent<engine::MeshRenderer>();
      renderer.materials = {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()};
    }
    GameObject::Create("spawn", &spawnParent.transform());
    auto& field = root.AddComponent<ScopeField>();
    field.BreakablePartParent = &partParent;
    field.SpawnPointParent = &spawnParent;
    return field;
  }

  void Build(bool breakField, int stages, int parts) {
    engine::SceneBuild build;
    GameObject::Create("GameStateController").AddComponent<GameStateController>();
    GameObject::Create("InitConfigManager").AddComponent<InitConfigManager>().enableBreakField = breakField;
    fields = &GameObject::Create("ScopeFieldMan").AddComponent<ScopeFieldMan>();
    for (int i = 0; i < stages; ++i) fields->stages.emplace_back(&MakeStage("stage " + std::to_string(i), parts));
  }

  void StartMatch() {
    GSC::ShiftTo(GSC::Matching);
    GSC::ShiftTo(GSC::CountDown);
    GSC::ShiftTo(GSC::Game);
  }

  // A part's break routine is running (its slot holds a handle).
  bool Breaking(int listIndex) const {
    return static_cast<bool>(fields->currentField->RoutineSlots()[static_cast<std::size_t>(listIndex)]);
  }
  bool Broken(int listIndex) const {
    return fields->currentField->BreakableParts[static_cast<std::size_t>(listIndex)]->transform().position().y < -1;
  }

  ScopeFieldMan* fields = nullptr;
};

TEST_F(ScopeFieldTest, PartsBreakAtEvenStepsFromTheLastChildAndTheLastListPartNeverBreaks) {
  SetFrameSeconds(0.02f);
  Build(true, 1, 6);
  Frames(2);
  StartMatch();
  ScopeField& field = *fields->currentField;
  ASSERT_EQ(field.BreakableParts.size(), 5u);
  EXPECT_EQ(field.BreakableParts.front()->name(), "part 5");
  EXPECT_EQ(field.BreakableParts.back()->name(), "part 1");
  EXPECT_FLOAT_EQ(field.breakPerTime, 12.0f);

  const double starts[] = {12, 24, 36, 48};
  for (int part = 0; part < 4; ++part) {
    Seconds(starts[part] - engine::Time::time() - 0.1);
    EXPECT_FALSE(Breaking(part)) << "part " << part << " too early";
    Seconds(0.2);
    EXPECT_TRUE(Breaking(part)) << "part " << part << " at " << starts[part] << " s";
  }
  // The flashing: brighter than white, on both materials.
  auto* renderer = field.BreakableParts[3]->GetComponent<engine::MeshRenderer>();
  Seconds(0.5);
  EXPECT_GT(renderer->materials[0]->color().r, 1.0f);
  EXPECT_GT(renderer->materials[1]->color().a, 1.0f);
  Seconds(20);
  for (int part = 0; part < 4; ++part) EXPECT_TRUE(Broken(part)) << part;
  EXPECT_FALSE(Broken(4));
  EXPECT_FLOAT_EQ(field.BreakableParts[0]->transform().position().y, -20.0f);
}

// A breaking part warns twice in a bright red; with reduced motion it takes on a milder red once
// and holds it, no brighter than a hit's white flash; either way it falls at the same moment.
TEST_F(ScopeFieldTest, WithReducedMotionABreakingPartTurnsRedOnceAndFallsAtTheSameMoment) {
  struct Case {
    bool reduced;
    int rises;  // how many times the red grows after fading
    float atLeast, atMost;  // its brightest red
  };
  double fellAt[2] = {0, 0};  // seconds into the match
  for (const Case c : {Case{false, 2, 1.4f, 1.6f}, Case{true, 1, 1.1f, 1.2f}}) {
    SCOPED_TRACE(c.reduced ? "reduced" : "full");
    Restart();
    SetFrameSeconds(0.02f);
    Build(true, 1, 6);
    InitConfigManager::Instance()->RPReducedMotion.SetValue(c.reduced);
    ASSERT_EQ(engine::Motion::reduced(), c.reduced);
    Frames(2);
    StartMatch();
    const double started = engine::Time::time();
    ScopeField& field = *fields->currentField;
    auto* renderer = field.BreakableParts[0]->GetComponent<engine::MeshRenderer>();
    Seconds(11.9);
    ASSERT_FALSE(Breaking(0));
    int rises = 0;
    bool rising = false;
    float last = 1, brightest = 0;
    double fell = 0;
    for (int frame = 0; frame < 200 && !fell; ++frame) {
      Frames(1);
      const float r = renderer->materials[0]->color().r;
      if (r > last + 1e-4f && !rising) ++rises;
      if (r > last + 1e-4f) rising = true;
      if (r < last - 1e-4f) rising = false;
      last = r;
      brightest = std::max(brightest, r);
      if (field.BreakableParts[0]->transform().position().y < -0.01f) fell = engine::Time::time() - started;
    }
    EXPECT_EQ(rises, c.rises);
    EXPECT_GE(brightest, c.atLeast);
    EXPECT_LE(brightest, c.atMost);
    EXPECT_GT(fell, 0);
    fellAt[c.reduced] = fell;
  }
  EXPECT_EQ(fellAt[0], fellAt[1]);
}

TEST_F(ScopeFieldTest, StepsCrossedInOneFrameStartOnlyTheLastOne) {
  Build(true, 1, 6);
  fields->timeOfOnePlay = 0.5f;  // a step every 0.1 s
  Frames(2);
  StartMatch();
  SetFrameSeconds(0.25f);
  Frames(1);
  EXPECT_FALSE(Breaking(0));
  EXPECT_TRUE(Breaking(1));
  EXPECT_EQ(fields->currentField->currentIndex, 2);
}

TEST_F(ScopeFieldTest, WithoutBreakingTheFieldShrinksToHalfInHalfTheTime) {
  SetFrameSeconds(0.02f);
  Build(false, 1, 6);
  Frames(2);
  StartMatch();
  Seconds(30);
  engine::Vector3 scale = fields->currentField->transform().localScale();
  EXPECT_NEAR(scale.x, 0.5f, 0.01f);
  EXPECT_NEAR(scale.z, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(scale.y, 1.0f);
  Seconds(30);
  EXPECT_LT(fields->currentField->transform().localScale().x, 0.25f);
  EXPECT_GT(fields->currentField->transform().localScale().x, 0.23f);
}

TEST_F(ScopeFieldTest, StagesAreUsedInTurnAndResetForEachMatch) {
  SetFrameSeconds(0.02f);
  Build(true, 3, 4);
  Frames(2);
  for (auto& stage : fields->stages) EXPECT_FALSE(stage->gameObject().activeSelf());
  const int expected[] = {0, 1, 2, 0};
  for (int match = 0; match < 4; ++match) {
    StartMatch();
    ScopeField* field = fields->currentField.get();
    EXPECT_EQ(field, fields->stages[static_cast<std::size_t>(expected[match])].get()) << "match " << match;
    EXPECT_TRUE(field->gameObject().activeSelf());
    EXPECT_EQ(field->timer, 0.0f);
    Seconds(25);  // a part or two fall, and one is flashing
    GSC::ShiftTo(GSC::Success);
    GSC::ShiftTo(GSC::Result);
    GSC::ShiftTo(GSC::Back);
  }
  int visible = 0;
  for (auto& stage : fields->stages) visible += stage->gameObject().activeSelf();
  EXPECT_EQ(visible, 1);
  // The fifth match reuses the second stage, which broke in the second match: whole and white again.
  GSC::ShiftTo(GSC::Matching);
  ScopeField& field = *fields->stages[1];
  for (auto& part : field.BreakableParts) {
    EXPECT_EQ(part->transform().localPosition(), engine::Vector3{});
    EXPECT_EQ(part->GetComponent<engine::MeshRenderer>()->materials[0]->color(), engine::Color::white());
  }
}

}  // namespace

namespace {

TEST_F(ScopeFieldTest, TheFieldStandsStillBeforePlayAndGoesOnWhileTheLossAndResultShow) {
  SetFrameSeconds(0.02f);
  Build(false, 1, 6);
  Frames(2);
  auto shrunkOver = [&](double seconds) {
    const float before = fields->currentField->transform().localScale().x;
    Seconds(seconds);
    return before - fields->currentField->transform().localScale().x;
  };
  GSC::ShiftTo(GSC::Matching);
  EXPECT_FLOAT_EQ(shrunkOver(3), 0) << "matching";
  GSC::ShiftTo(GSC::CountDown);
  EXPECT_FLOAT_EQ(shrunkOver(3), 0) << "countdown";
  GSC::ShiftTo(GSC::Game);
  EXPECT_NEAR(shrunkOver(6), 0.1f, 0.005f) << "play";
  GSC::ShiftTo(GSC::LosePlayer);
  EXPECT_NEAR(shrunkOver(0.9), 0.015f, 0.005f) << "the loss";
  Seconds(0.2);  // on to the result
  ASSERT_TRUE(GSC::NowStateIs(GSC::Result));
  EXPECT_NEAR(shrunkOver(6), 0.1f, 0.005f) << "the result";
  GSC::ShiftTo(GSC::Back);
  EXPECT_FLOAT_EQ(shrunkOver(3), 0) << "the title";
}

}  // namespace

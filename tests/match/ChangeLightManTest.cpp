#include "match/ChangeLightMan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameScene.h"
#include "engine/core/Scene.h"
#include "match/GameStateController.h"
#include "support/SceneFixture.h"

namespace {

using GSC = GameStateController;
using LightTime = ChangeLightMan::LightTime;

class ChangeLightManTest : public testing_support::SceneFixture {
 protected:
  ChangeLightManTest() {
    engine::SceneBuild build;
    engine::GameObject::Create("GameStateController").AddComponent<GameStateController>();
    light = &engine::GameObject::Create("Sun").AddComponent<engine::Light>();
    sea = std::make_shared<engine::Material>("Sea");
    man = &engine::GameObject::Create("ChangeLightMan").AddComponent<ChangeLightMan>();
    man->Light = light;
    man->LPWater = sea;
    const char* names[] = {"Day", "Evening", "Night"};
    ChangeLightMan::LightSetting* settings[] = {&man->Day, &man->Evening, &man->Night};
    for (int i = 0; i < 3; ++i) {
      const float v = 0.1f * static_cast<float>(i + 1);
      groups[i] = &engine::GameObject::Create(names[i]);
      *settings[i] = {groups[i], {v, 0, 0, 1}, {0, v, 0, 1}, {0, 0, v, 1}};
    }
  }

  // Which look is on screen, judged by everything a look sets; "mixed" when they disagree.
  std::string Look() const {
    const char* names[] = {"day", "evening", "night"};
    const ChangeLightMan::LightSetting* settings[] = {&man->Day, &man->Evening, &man->Night};
    for (int i = 0; i < 3; ++i) {
      const auto& s = *settings[i];
      const bool applied = light->color == s.SunColor && engine::RenderSettings::ambientLight() == s.Ambient &&
                           sea->GetColor("_SunColor") == s.SunColor && sea->GetColor("_Color") == s.SeaColor;
      if (!applied) continue;
      for (int j = 0; j < 3; ++j) {
        if (groups[j]->activeSelf() != (i == j)) return "mixed";
      }
      return names[i];
    }
    return "mixed";
  }

  void FinishMatch() {
    for (GSC::State* s : {&GSC::Matching, &GSC::CountDown, &GSC::Game, &GSC::Success, &GSC::Result, &GSC::Back}) {
      GSC::ShiftTo(*s);
    }
    ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  }

  engine::Light* light = nullptr;
  engine::MaterialPtr sea;
  ChangeLightMan* man = nullptr;
  engine::GameObject* groups[3] = {};
};

TEST_F(ChangeLightManTest, EveryTwoFinishedMatchesMoveTheLookOn) {
  Frames(2);
  ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  std::vector<std::string> looks{Look()};
  for (int match = 0; match < 7; ++match) {
    FinishMatch();
    looks.push_back(Look());
  }
  EXPECT_EQ(looks, (std::vector<std::string>{"day", "day", "evening", "evening", "night", "night", "day", "day"}));
}

TEST_F(ChangeLightManTest, TheSequenceResumesFromTheMatchesPlayed) {
  struct Case {
    int played;
    const char* look;
    int playcount;
    const char* afterNextMatch;
  };
  const Case cases[] = {
      {0, "day", 0, "day"},         {1, "day", 1, "evening"},   {2, "evening", 0, "evening"},
      {3, "evening", 1, "night"},   {4, "night", 0, "night"},   {5, "night", 1, "day"},
      {6, "day", 0, "day"},         {13, "day", 1, "evening"},
      {-1, "night", 1, "day"},  // a damaged count still gives a look and a count that advance
  };
  Frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE("played " + std::to_string(c.played));
    man->ResumeTimeOfDay(c.played);
    EXPECT_EQ(Look(), c.look);
    EXPECT_EQ(man->playcount, c.playcount);
    FinishMatch();
    EXPECT_EQ(Look(), c.afterNextMatch);
  }
}

TEST_F(ChangeLightManTest, TheFirstFrameResumesFromTheMatchesPlayed) {
  man->PlayCount = [] { return 3; };
  Frames(2);
  EXPECT_EQ(Look(), "evening");
  EXPECT_EQ(man->playcount, 1);
  FinishMatch();
  EXPECT_EQ(Look(), "night");
}

TEST_F(ChangeLightManTest, AnyOtherTimeIsDayAndAbsentContentIsLeftOut) {
  man->ChangeLighting(2);
  EXPECT_EQ(Look(), "night");
  man->ChangeLighting(7);
  EXPECT_EQ(Look(), "day");

  // Day and night share their scenery; without a sun or a sea the rest of a look still applies.
  man->Night.MiscObjecs = groups[0];
  man->Light = nullptr;
  man->LPWater = nullptr;
  engine::Destroy(*groups[1]);
  Frames(1);
  man->ChangeLighting(2);
  EXPECT_EQ(engine::RenderSettings::ambientLight(), man->Night.Ambient);
  EXPECT_TRUE(groups[0]->activeSelf());
  EXPECT_EQ(light->color, man->Day.SunColor);
  EXPECT_EQ(sea->GetColor("_Color"), man->Day.SeaColor);
}

// The game scene as built for play carries a sun, a sea and the three looks.
class GameSceneLightTest : public testing_support::SceneFixture {};

TEST_F(GameSceneLightTest, TheBuiltSceneStartsInDaylight) {
  content::BuildGameScene(scene(), {});
  Frames(1);
  ChangeLightMan* man = scene().FindObjectOfType<ChangeLightMan>();
  ASSERT_NE(man, nullptr);
  ASSERT_TRUE(man->Light);
  ASSERT_NE(man->LPWater, nullptr);
  EXPECT_EQ(man->Light->color, man->Day.SunColor);
  EXPECT_EQ(engine::RenderSettings::ambientLight(), man->Day.Ambient);
  EXPECT_EQ(man->LPWater->GetColor("_Color"), man->Day.SeaColor);
  for (const auto* s : {&man->Day, &man->Evening, &man->Night}) ASSERT_TRUE(s->MiscObjecs);
  EXPECT_TRUE(man->Day.MiscObjecs->activeSelf());
  EXPECT_FALSE(man->Night.MiscObjecs->activeSelf());
  EXPECT_NE(man->Day.Ambient, man->Night.Ambient);
}

}  // namespace

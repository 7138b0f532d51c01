#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "content/GameScene.h"
#include "debug/Autoplay.h"
#include "debug/FlowDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Audio.h"
#include "engine/platform/DataPath.h"
#include "gui/ShowStarAnimation.h"
#include "match/GameStateController.h"
#include "services/GameSounds.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Audio;
using GSC = GameStateController;

// One run's first match: where every fighter stood in each frame of play, and every sound asked
// for from the scene's start to the title after the result.
struct MatchRun {
  std::vector<std::vector<engine::Vector3>> play;
  std::vector<Audio::Request> sounds;
};

// A match is a function of its seed, the career it is played from and its inputs: the simulator
// plays many in one process and a replay is checked in the process that recorded it. So a run
// that ends and starts again on the same career must play, and sound, the same match again.
class RepeatMatchTest : public player_tests::PlayerFixture {
 protected:
  // A new run on a new career in `dir`; the autopilot plays the first match, one physics step a
  // frame, and the game goes back to the title.
  MatchRun PlayFirstMatch(const char* dir) {
    Restart();
    engine::DataPath::SetDirectory(DataDir() / dir);
    SetFrameSeconds(engine::Time::kFixedDeltaTime);
    content::GameSceneOptions options;
    options.seed = 11;
    content::BuildGameScene(scene(), options);
    int titles = 0;
    debug::StartAutoplay().WantsAnotherMatch = [&titles] { return ++titles == 1; };
    MatchRun run;
    for (int i = 0; i < 3000 && !GSC::NowStateIs(GSC::Game); ++i) Frames(1);
    EXPECT_TRUE(GSC::NowStateIs(GSC::Game)) << "the match never began";
    for (int i = 0; i < 6000 && GSC::NowStateIs(GSC::Game); ++i) {
      Frames(1);
      std::vector<engine::Vector3>& frame = run.play.emplace_back();
      for (const HoldBigBallActor* fighter : scene().FindObjectsOfType<HoldBigBallActor>(true)) {
        frame.push_back(fighter->transform().position());
      }
    }
    for (int i = 0; i < 3000 && !GSC::NowStateIs(GSC::Title); ++i) Frames(1);
    EXPECT_TRUE(GSC::NowStateIs(GSC::Title)) << "the result never went back to the title";
    Frames(30);
    EXPECT_LT(Audio::RequestCount(), Audio::RecordCapacity) << "the record lost the first sounds";
    run.sounds.assign(Audio::Requests().begin(), Audio::Requests().end());
    return run;
  }

  static void ExpectSame(const MatchRun& first, const MatchRun& again) {
    for (std::size_t i = 0; i < std::min(first.play.size(), again.play.size()); ++i) {
      ASSERT_EQ(first.play[i].size(), again.play[i].size()) << "frame " << i;
      for (std::size_t k = 0; k < first.play[i].size(); ++k) {
        const engine::Vector3 a = first.play[i][k], b = again.play[i][k];
        ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z)
            << "frame " << i << ", fighter " << k << ": (" << a.x << ", " << a.y << ", " << a.z << ") then (" << b.x
            << ", " << b.y << ", " << b.z << ")";
      }
    }
    ASSERT_EQ(first.play.size(), again.play.size()) << "the match lasted another time";
    for (std::size_t i = 0; i < std::min(first.sounds.size(), again.sounds.size()); ++i) {
      const Audio::Request &a = first.sounds[i], &b = again.sounds[i];
      ASSERT_TRUE(a.kind == b.kind && a.name == b.name && a.frame == b.frame && a.volume == b.volume && a.pitch == b.pitch)
          << "sound " << i << ": " << a.name << " in frame " << a.frame << " at volume " << a.volume << ", pitch "
          << a.pitch << ", then " << b.name << " in frame " << b.frame << " at volume " << b.volume << ", pitch " << b.pitch;
    }
    EXPECT_EQ(first.sounds.size(), again.sounds.size());
  }
};

// Three runs: some state of a run is forgotten at the first restart and kept from the second on.
TEST_F(RepeatMatchTest, EveryRestartedRunPlaysAndSoundsTheSameMatch) {
  const MatchRun first = PlayFirstMatch("first");
  ASSERT_GT(first.play.size(), 300u) << "too short a match to show anything";
  ASSERT_FALSE(first.sounds.empty());
  for (const char* dir : {"second", "third"}) {
    SCOPED_TRACE(dir);
    ExpectSame(first, PlayFirstMatch(dir));
  }
}

// Sounds that keep a rattle down remember what was heard last, by frame; frames count from 1
// again in each run, so a run must not start with the last run's memory, however many came
// before it.
TEST_F(RepeatMatchTest, EachRunHearsItsFirstFrameAfresh) {
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    Restart();
    ShowStarAnimation* star = nullptr;
    {
      engine::SceneBuild build;
      star = &engine::GameObject::Create("Star").AddComponent<ShowStarAnimation>();
    }
    Frames(1);
    GameSounds::At(GameSounds::kHit, {1, 0, 2});
    star->PlayLocal({}, {10, 0, 0});
    for (const char* name : {GameSounds::kHit, GameSounds::kStarFly}) {
      EXPECT_EQ(std::count_if(Audio::Requests().begin(), Audio::Requests().end(),
                              [name](const Audio::Request& r) { return r.name == name; }),
                1)
          << name;
    }
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "base/replay/MatchReplay.h"
#include "content/GameScene.h"
#include "debug/ReplayPlayback.h"
#include "engine/core/Version.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Input.h"
#include "match/GameStateController.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;
using GSC = GameStateController;
using QelBase::Replay::MatchReplay;

// A match played by a script at 60 frames a second (so that some frames take a physics step and
// some none) is recorded, then played again in a scene of its own as the simulator checks one.
class ReplayTest : public player_tests::PlayerFixture {
 protected:
  // Starts a match from the title and plays it with the keys: steering that changes every
  // second or so and a launch now and then, until its result or, still on after `frames` frames
  // of play, until the pause menu's leave. Returns the replay the match left in the data
  // directory.
  MatchReplay RecordScriptedMatch(int frames = 1800) {
    content::GameSceneOptions options;
    options.seed = 7;
    options.rivals = 3;
    content::BuildGameScene(scene(), options);
    Frames(2);
    Input::Queue(InputEvent::KeyDown(KeyCode::Return));
    Input::Queue(InputEvent::KeyUp(KeyCode::Return));
    for (int i = 0; i < 2000 && !GSC::NowStateIs(GSC::Game); ++i) Frames(1);
    const KeyCode steps[] = {KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::LeftArrow, KeyCode::DownArrow};
    for (int frame = 0; frame < frames && GSC::NowStateIs(GSC::Game); ++frame) {
      if (frame % 70 == 0) Input::Queue(InputEvent::KeyDown(steps[(frame / 70) % 4]));
      if (frame % 70 == 50) Input::Queue(InputEvent::KeyUp(steps[(frame / 70) % 4]));
      if (frame % 45 == 30) Input::Queue(InputEvent::KeyDown(KeyCode::Space));
      if (frame % 45 == 31) Input::Queue(InputEvent::KeyUp(KeyCode::Space));
      Frames(1);
    }
    if (GSC::NowStateIs(GSC::Game)) GSC::ShiftTo(GSC::Back);
    for (int i = 0; i < 200 && !GSC::NowStateIs(GSC::Result) && !GSC::NowStateIs(GSC::Title); ++i) Frames(1);
    const auto file = QelBase::Replay::ReplayRing(DataDir()).Newest();
    EXPECT_TRUE(file) << "no replay was kept";
    if (!file) return {};
    return QelBase::Replay::Decode(*engine::FileIO::ReadAll(*file), engine::kVersion);
  }

  // Plays `replay` in a new run on a data directory of its own, as the simulator does.
  const debug::ReplayPlayback& Play(const MatchReplay& replay) {
    Restart();
    engine::DataPath::SetDirectory(DataDir() / "watching");
    content::GameSceneOptions options;
    options.seed = replay.seed;
    options.rivals = static_cast<int>(replay.rivals.size());
    options.breakField = replay.breakField;
    options.recordReplays = false;
    content::BuildGameScene(scene(), options);
    debug::ReplayPlayback& playback = debug::ReplayPlayback::Attach(replay);
    EXPECT_TRUE(playback.RunToEnd(scene())) << "the match never began";
    return playback;
  }
};

TEST_F(ReplayTest, AScriptedMatchPlaysBackAsRecorded) {
  const MatchReplay replay = RecordScriptedMatch();
  ASSERT_FALSE(replay.frames.empty());
  EXPECT_EQ(replay.pilot, "") << "the player steered";
  // The script's input is in it: several steering directions and launches of the player's own.
  std::set<std::pair<float, float>> steering;
  int launches = 0;
  for (const auto& f : replay.frames) {
    steering.insert({f.steer.x, f.steer.z});
    launches += f.launch == 1;
  }
  EXPECT_GE(steering.size(), 4u);
  EXPECT_GE(launches, 3);

  const debug::ReplayPlayback& playback = Play(replay);
  ASSERT_TRUE(playback.Finished());
  EXPECT_FALSE(playback.difference()) << "frame " << playback.difference()->frame << ": " << playback.difference()->what;
  EXPECT_EQ(playback.framesPlayed(), static_cast<int>(replay.frames.size()));
  EXPECT_EQ(playback.outcome().place, replay.outcome.place);
  EXPECT_EQ(playback.outcome().eliminations, replay.outcome.eliminations);
  EXPECT_EQ(playback.outcome().positions, replay.outcome.positions);
  EXPECT_EQ(playback.outcome().left, replay.outcome.left);
}

// A match left from the pause menu ends where it was left when it is played again.
TEST_F(ReplayTest, AMatchLeftPlaysBackToWhereItWasLeft) {
  const MatchReplay replay = RecordScriptedMatch(300);
  ASSERT_TRUE(replay.outcome.left);
  const debug::ReplayPlayback& playback = Play(replay);
  EXPECT_FALSE(playback.difference()) << "frame " << playback.difference()->frame << ": " << playback.difference()->what;
  EXPECT_TRUE(playback.outcome().left);
  EXPECT_EQ(playback.outcome().positions, replay.outcome.positions);
  EXPECT_EQ(playback.framesPlayed(), static_cast<int>(replay.frames.size()));
}

// One input changed, and the check names the frame it was changed in: a steering in the frame
// whose steps used it, a launch in its own frame.
TEST_F(ReplayTest, OneChangedInputIsFoundAtItsFrame) {
  const MatchReplay recorded = RecordScriptedMatch();
  ASSERT_FALSE(recorded.frames.empty());
  // The first launch of the player's, well into play, and the first steering after it.
  std::optional<int> launch, steer;
  for (int i = 0; i < static_cast<int>(recorded.frames.size()); ++i) {
    const auto& f = recorded.frames[static_cast<std::size_t>(i)];
    if (!launch && f.launch == 1) launch = i;
    if (launch && !steer && i > *launch + 5 && f.steer.sqrMagnitude() > 0.5f) steer = i;
  }
  ASSERT_TRUE(launch && steer);
  struct Case {
    const char* name;
    int frame;
    void (*change)(MatchReplay&, int);
  };
  const Case cases[] = {
      {"a steering turned round", *steer, [](MatchReplay& r, int i) { r.frames[static_cast<std::size_t>(i)].steer *= -1; }},
      {"a launch a frame early", *launch - 1,
       [](MatchReplay& r, int i) {
         r.frames[static_cast<std::size_t>(i)].launch = 1;
         r.frames[static_cast<std::size_t>(i) + 1].launch = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchReplay changed = recorded;
    c.change(changed, c.frame);
    const debug::ReplayPlayback& playback = Play(changed);
    ASSERT_TRUE(playback.difference());
    EXPECT_EQ(playback.difference()->frame, c.frame) << playback.difference()->what;
  }
}

}  // namespace

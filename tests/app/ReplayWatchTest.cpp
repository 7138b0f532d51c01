#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/ReplayWatch.h"
#include "base/replay/MatchReplay.h"
#include "content/GameScene.h"
#include "debug/Autoplay.h"
#include "debug/ReplayPlayback.h"
#include "combat/player/PlayerStateController.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DataPath.h"
#include "gui/GUICountDown.h"
#include "match/GameStateController.h"
#include "ucenter/AminalSkinManager.h"
#include "ucenter/SkinManager.h"
#include "ucenter/SkinModel.h"
#include "support/SceneFixture.h"

namespace {

using QelBase::Replay::MatchReplay;

// A replay watched in the window: its frames run at the speed asked for, none while paused, and
// the watching ends a while after the match's result.
class ReplayWatchTest : public testing_support::SceneFixture {
 protected:
  static constexpr float kShown = 1.0f / 60;  // the display's frame

  // One match the game plays by itself, at the simulator's one step a frame; `dress` runs once
  // the scene is built, before its first frame.
  MatchReplay Recorded(const std::function<void()>& dress = {}) {
    content::GameSceneOptions options;
    options.rivals = 3;
    content::BuildGameScene(scene(), options);
    if (dress) dress();
    debug::StartAutoplay();
    SetFrameSeconds(0.02f);
    const QelBase::Replay::ReplayRing ring(DataDir());
    for (int i = 0; i < 20000 && !ring.Newest(); ++i) Frames(1);
    EXPECT_TRUE(ring.Newest());
    return debug::ReplayPlayback::Load("last", DataDir());
  }

  debug::ReplayPlayback& Watch(const MatchReplay& replay) {
    Restart();
    engine::DataPath::SetDirectory(DataDir() / "watching");
    content::BuildGameScene(scene(), content::ReplaySceneOptions(replay));
    return debug::ReplayPlayback::Attach(replay);
  }
};

TEST_F(ReplayWatchTest, PlaysAtItsSpeedAndHoldsWhilePaused) {
  const MatchReplay replay = Recorded();
  ASSERT_GT(replay.frames.size(), 200u);
  struct Case {
    const char* name;
    double speed;
    bool paused;
    int frames;  // recorded frames of 0.02 s in a second of watching
  };
  const Case cases[] = {{"as played", 1, false, 50}, {"twice as fast", 2, false, 100}, {"half as fast", 0.5, false, 25},
                        {"paused", 1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    debug::ReplayPlayback& playback = Watch(replay);
    app::ReplayWatch watch(playback, c.speed);
    for (int i = 0; i < 2000 && !playback.InMatch(); ++i) watch.Advance(scene(), kShown);
    ASSERT_TRUE(playback.InMatch()) << "the set-up before the countdown never ended";
    if (c.paused) watch.TogglePause();
    const int before = playback.framesPlayed();
    for (int i = 0; i < 60; ++i) watch.Advance(scene(), kShown);
    EXPECT_NEAR(playback.framesPlayed() - before, c.frames, 1);
  }
  // Fast, to its end: as recorded, and over once the result has had its seconds.
  debug::ReplayPlayback& playback = Watch(replay);
  app::ReplayWatch watch(playback, 10);
  int shown = 0;
  while (!watch.Over() && shown < 20000) {
    watch.Advance(scene(), kShown);
    ++shown;
  }
  EXPECT_TRUE(playback.Finished());
  EXPECT_FALSE(playback.difference());
  EXPECT_TRUE(watch.Over());
}

// What the screens show of the career comes from the file, not from the scratch career the
// replay plays on: the player in the character and colour it wore, the countdown's hint only
// when the recorded countdown showed it.
TEST_F(ReplayWatchTest, ShowsThePlayerAndTheHintAsRecorded) {
  const engine::Color blue(0.2f, 0.4f, 0.9f, 1);
  const MatchReplay recorded = Recorded([&] {
    auto* skins = QelBase::UCenter::SkinManager::Instance();
    QelBase::UCenter::Skin* fox = nullptr;
    for (const auto& skin : skins->GetSkinGroup("Character")->Skins) {
      if (skin->FullName == "Character/Fox") fox = skin.get();
    }
    ASSERT_TRUE(fox);
    AminalSkinManager::Instance()->SelectSkin(fox, blue);
  });
  EXPECT_EQ(recorded.player.wears, "Character/Fox");
  ASSERT_TRUE(recorded.player.wearsColour);
  EXPECT_EQ((*recorded.player.wearsColour)[2], blue.b);
  EXPECT_TRUE(recorded.hint) << "this build's countdown shows its hint";

  for (const bool hint : {true, false}) {
    SCOPED_TRACE(hint ? "hint shown" : "no hint");
    MatchReplay replay = recorded;
    replay.hint = hint;
    debug::ReplayPlayback& playback = Watch(replay);
    app::ReplayWatch watch(playback, 1);
    for (int i = 0; i < 2000 && !playback.InMatch(); ++i) watch.Advance(scene(), kShown);
    ASSERT_TRUE(playback.InMatch());
    watch.Advance(scene(), kShown);
    ASSERT_TRUE(GameStateController::NowStateIs(GameStateController::CountDown));
    auto* worn = dynamic_cast<SkinModel*>(PlayerStateController::Instance()->skinModel.get());
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->origin.name(), "Fox");
    GUICountDown* countdown = scene().FindObjectOfType<GUICountDown>();
    ASSERT_TRUE(countdown && countdown->TutorialViewer);
    EXPECT_EQ(countdown->TutorialViewer->activeInHierarchy(), hint);
  }
}

}  // namespace

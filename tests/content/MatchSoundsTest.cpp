#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/fighter/BigSnowBall.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "content/GameScene.h"
#include "content/MatchContent.h"
#include "engine/audio/FileRender.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Input.h"
#include "engine/ui/Selectable.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "services/GameSounds.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Audio;
using GSC = GameStateController;

class MatchSoundsTest : public player_tests::PlayerFixture {
 protected:
  // The frames in which `name` was asked for, of the given kind.
  static std::vector<int> FramesOf(const std::string& name, Audio::Kind kind = Audio::Kind::Sound) {
    std::vector<int> frames;
    for (const Audio::Request& r : Audio::Requests()) {
      if (r.kind == kind && r.name == name) frames.push_back(r.frame);
    }
    return frames;
  }
  // The play of `name` in `frame` nearest to `pitch`, or null.
  static const Audio::Request* At(const std::string& name, int frame, float pitch) {
    const Audio::Request* best = nullptr;
    for (const Audio::Request& r : Audio::Requests()) {
      if (r.kind != Audio::Kind::Sound || r.name != name || r.frame != frame) continue;
      if (!best || std::abs(r.pitch - pitch) < std::abs(best->pitch - pitch)) best = &r;
    }
    return best;
  }
  // Runs frames until `done`; the frame it became true in.
  int Until(const std::function<bool()>& done, int most = 2000) {
    for (int i = 0; i < most && !done(); ++i) Frames(1);
    EXPECT_TRUE(done());
    return engine::Time::frameCount();
  }
  void Press(engine::KeyCode key) {
    engine::Input::Queue(engine::InputEvent::KeyDown(key));
    engine::Input::Queue(engine::InputEvent::KeyUp(key));
    Frames(1);
  }
  // Drops the fighter into the trigger under the fields.
  void Fall(HoldBigBallActor& fighter) {
    fighter.transform().setPosition({0, content::kDeadAreaTop - 3, 0});
    Frames(2);
  }
};

// One match from the title to the loss, with what it is heard as and when. The rivals play on
// and are heard too: the player's own sounds are looked for in the frame of their event.
TEST_F(MatchSoundsTest, AScriptedMatchAsksForEachSoundInTheFrameOfItsEvent) {
  content::BuildGameScene(scene(), {});
  // The frames the states start in, as the game hears them.
  engine::GameObject& probe = engine::GameObject::Create("Probe");
  int title = -1, countdown = -1, play = -1, lost = -1;
  for (auto [state, frame] : {std::pair{&GSC::Title, &title}, std::pair{&GSC::CountDown, &countdown},
                              std::pair{&GSC::Game, &play}, std::pair{&GSC::LosePlayer, &lost}}) {
    // Copied under another name: clang 14 cannot capture a structured binding.
    state->OnStart().Subscribe(probe, [slot = frame] { *slot = engine::Time::frameCount(); });
  }
  Until([] { return GSC::NowStateIs(GSC::Title); });
  Press(engine::KeyCode::Return);
  const int start = engine::Time::frameCount();
  ASSERT_TRUE(GSC::NowStateIs(GSC::Matching));
  Until([] { return GSC::NowStateIs(GSC::CountDown); });
  const std::size_t fighters = HoltPlayManager::Instance()->ActiveEnemies.size() + 1;
  Until([] { return GSC::NowStateIs(GSC::Game); });
  Seconds(0.5);

  Press(engine::KeyCode::Escape);
  const int paused = engine::Time::frameCount();
  Frames(2);
  Press(engine::KeyCode::Escape);
  const int resumed = engine::Time::frameCount();
  Frames(2);

  HoldBigBallActor* player = HoltPlayManager::Instance()->Player();
  ASSERT_NE(player, nullptr);
  Until([&] { return player->heldBall.get() != nullptr; });
  player->heldBall->Size = 2.5f;
  player->Shoot();
  const int launch = engine::Time::frameCount();
  Frames(1);
  // A blow under the threshold for the fighter's size is not one; a heavy one, straight up, is
  // loud, and the landing after it is heard.
  player->OnHitBySnowBall({0, 100, 0}, 0.01f, nullptr);
  player->OnHitBySnowBall({0, 3500, 0}, 10, nullptr);
  const int hit = engine::Time::frameCount();
  Until([&] { return !player->isStanding; });
  const int landed = Until([&] { return player->isStanding; });

  player->LifeCount = 1;
  Fall(*player);
  const int rescued = engine::Time::frameCount() - 1;
  Seconds(3);
  player->LifeCount = 0;
  Fall(*player);
  const int out = engine::Time::frameCount() - 1;
  Until([] { return GSC::NowStateIs(GSC::LosePlayer); });

  struct Case {
    const char* event;
    const char* sound;
    Audio::Kind kind;
    std::vector<int> frames;
    bool only;  // these are all the frames it was heard in; else among them
  };
  const Case cases[] = {
      {"the title's music", GameSounds::kTitleMusic, Audio::Kind::MusicStart, {title}, true},
      {"Enter presses start", engine::Button::kPressSound, Audio::Kind::Sound, {start}, true},
      {"the countdown's music", GameSounds::kMatchMusic, Audio::Kind::MusicStart, {countdown}, true},
      {"a tick a second", GameSounds::kCountdownTick, Audio::Kind::Sound, {countdown, countdown + 60}, true},
      {"go", GameSounds::kCountdownGo, Audio::Kind::Sound, {play}, true},
      {"the pause menu opens", GameSounds::kPauseOpen, Audio::Kind::Sound, {paused}, true},
      {"the game pauses its sound", "", Audio::Kind::Pause, {paused}, true},
      {"and resumes it", "", Audio::Kind::Resume, {resumed}, true},
      {"the ball's launch", GameSounds::kLaunch, Audio::Kind::Sound, {launch}, false},
      {"the heavy blow", GameSounds::kHit, Audio::Kind::Sound, {hit}, false},
      {"the landing", GameSounds::kLand, Audio::Kind::Sound, {landed}, false},
      {"the player falls, twice", GameSounds::kPlayerFall, Audio::Kind::Sound, {rescued, out}, true},
      {"the spare life's rescue", GameSounds::kRescue, Audio::Kind::Sound, {rescued}, false},
      {"the loss", GameSounds::kLose, Audio::Kind::Sound, {lost}, true},
      {"the music stops for it", "", Audio::Kind::MusicStop, {lost}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    const std::vector<int> heard = FramesOf(c.sound, c.kind);
    if (c.only) {
      EXPECT_EQ(heard, c.frames);
    } else {
      for (int frame : c.frames) EXPECT_NE(std::find(heard.begin(), heard.end(), frame), heard.end()) << frame;
    }
  }
  // Everyone who joined was heard joining, before the countdown.
  const std::vector<int> joins = FramesOf(GameSounds::kRivalJoin);
  EXPECT_EQ(joins.size(), fighters);
  for (int frame : joins) EXPECT_LT(frame, countdown);
  // The bigger ball is launched lower; the heavy blow is near full volume (the player is what
  // the camera follows), and only it was heard in its frame.
  const Audio::Request* launched = At(GameSounds::kLaunch, launch, GameSounds::LaunchPitch(2.5f));
  ASSERT_NE(launched, nullptr);
  EXPECT_NEAR(launched->pitch, GameSounds::LaunchPitch(2.5f), 0.06f * GameSounds::LaunchPitch(2.5f));
  EXPECT_LT(GameSounds::LaunchPitch(2.5f), GameSounds::LaunchPitch(0.6f));
  const Audio::Request* blow = At(GameSounds::kHit, hit, 1);
  ASSERT_NE(blow, nullptr);
  EXPECT_GT(blow->volume, 0.85f);
}

}  // namespace

namespace {

// After a win the player hears no stretch of silence: the jingle rings out into the calm loop,
// which the result then keeps, rather than stopping dead until the result starts it.
TEST_F(MatchSoundsTest, AWinsJingleRingsOutIntoTheMusicWithoutAGap) {
  engine::audio::FileRender render(engine::audio::DefaultSoundBankDirectory());
  ASSERT_GT(render.mixer().clipCount(), 0u) << "no sound bank to mix";
  content::BuildGameScene(scene(), {});
  auto run = [&](const std::function<bool()>& done, int most) {
    for (int i = 0; i < most && !done(); ++i) {
      Frames(1);
      render.EndFrame();
    }
    return done();
  };
  ASSERT_TRUE(run([] { return GSC::NowStateIs(GSC::Title); }, 300));
  Press(engine::KeyCode::Return);
  ASSERT_TRUE(run([] { return GSC::NowStateIs(GSC::Game); }, 2000));
  HoltPlayManager& match = *HoltPlayManager::Instance();
  std::vector<HoldBigBallActor*> rivals;
  for (const auto& r : match.ActiveEnemies) rivals.push_back(r.get());
  for (HoldBigBallActor* r : rivals) match.LosePlayer(*r);
  ASSERT_TRUE(run([] { return GSC::NowStateIs(GSC::Success); }, 10));
  const std::size_t won = render.samples().size();
  ASSERT_TRUE(run([] { return GSC::NowStateIs(GSC::Result); }, 400));
  const std::size_t result = render.samples().size();
  run([] { return false; }, 60);
  const std::vector<std::int16_t>& samples = render.samples();
  // Every tenth of a second from the jingle to a second into the result is heard (above
  // -60 dBFS); a dead stretch of the mix is all zeros.
  constexpr std::size_t kWindow = 4800;
  ASSERT_GT(result, won + 2 * kWindow);
  for (std::size_t at = won; at + kWindow <= samples.size(); at += kWindow) {
    double sum = 0;
    for (std::size_t i = at; i < at + kWindow; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    const double rms = std::sqrt(sum / kWindow) / 32768;
    EXPECT_GT(rms, 0.001) << "silent " << static_cast<double>(at - won) / 48000 << " s after the win";
  }
  EXPECT_EQ(Audio::music(), GameSounds::kTitleMusic);
}

}  // namespace

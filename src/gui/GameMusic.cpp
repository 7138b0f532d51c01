#include "gui/GameMusic.h"

#include "engine/platform/Audio.h"
#include "engine/rx/Delay.h"
#include "match/GameStateController.h"
#include "services/GameSounds.h"

using GSC = GameStateController;

void GameMusic::Start() {
  auto play = [](const char* loop) { return [loop] { engine::Audio::PlayMusic(loop); }; };
  auto jingle = [](const char* sound) {
    return [sound] {
      engine::Audio::StopMusic();
      GameSounds::Play(sound);
    };
  };
  GSC::Title.OnStart().Subscribe(*this, play(GameSounds::kTitleMusic));
  GSC::CountDown.OnStart().Subscribe(*this, play(GameSounds::kMatchMusic));
  GSC::Success.OnStart().Subscribe(*this, [this, jingle] {
    jingle(GameSounds::kWin)();
    // The victory stays on screen for seconds after the jingle: the calm loop the result
    // brings comes in as the jingle rings out, not after a stretch of silence.
    engine::Delay::Seconds(*this, kWinJingleSeconds, [] {
      if (GSC::NowStateIs(GSC::Success)) engine::Audio::PlayMusic(GameSounds::kTitleMusic);
    });
  });
  GSC::LosePlayer.OnStart().Subscribe(*this, jingle(GameSounds::kLose));
  GSC::Result.OnStart().Subscribe(*this, play(GameSounds::kTitleMusic));
  // Started after the title began (a scene built straight into it).
  if (GSC::NowStateIs(GSC::Title)) engine::Audio::PlayMusic(GameSounds::kTitleMusic);
}

#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

// The game's sounds by name, and how the things that happen on the field are made to sound:
// how loud by force and distance, how high by size. Every call only asks the speaker; nothing
// here reads or moves the game's state or its random stream.
class GameSounds {
 public:
  // Interface.
  static constexpr const char* kRivalJoin = "rival_join";
  static constexpr const char* kCountdownTick = "countdown_tick";
  static constexpr const char* kCountdownGo = "countdown_go";
  static constexpr const char* kKillPlus = "kill_plus";
  static constexpr const char* kWin = "jingle_win";
  static constexpr const char* kLose = "jingle_lose";
  static constexpr const char* kStarFly = "star_fly";
  static constexpr const char* kGaugeTick = "gauge_tick";
  static constexpr const char* kRankUp = "rank_up";
  static constexpr const char* kRouletteTick = "roulette_tick";
  static constexpr const char* kRouletteReward = "roulette_reward";
  static constexpr const char* kAchievement = "achievement";
  static constexpr const char* kPauseOpen = "pause_open";
  // The field.
  static constexpr const char* kLaunch = "launch";
  static constexpr const char* kHit = "hit";
  static constexpr const char* kBallBall = "ball_ball";
  static constexpr const char* kLand = "land";
  static constexpr const char* kFieldCrack = "field_crack";
  static constexpr const char* kFieldFall = "field_fall";
  static constexpr const char* kFighterOut = "fighter_out";
  static constexpr const char* kPlayerFall = "player_fall";
  static constexpr const char* kRescue = "rescue";
  // Music.
  static constexpr const char* kTitleMusic = "music_title";
  static constexpr const char* kMatchMusic = "music_match";

  // Where the player listens from: the camera's target. Set by the content that builds the
  // camera; unset, every sound is heard at full volume.
  inline static std::function<engine::Vector3()> Listener;

  // Full volume up to this distance from the listener, then quieter down to kFarVolume.
  static constexpr float kNearDistance = 6;
  static constexpr float kFarDistance = 40;
  static constexpr float kFarVolume = 0.2f;
  static float VolumeAt(engine::Vector3 where);

  // An interface sound, slightly varied so that repeats do not sound mechanical.
  static void Play(const char* name, float volume = 1, float pitch = 1);
  // A sound of the field at `where`, quieter with distance. The same sound asked for twice in
  // one frame close by (a contact both its bodies report) is heard once.
  static void At(const char* name, engine::Vector3 where, float volume = 1, float pitch = 1);

  // A ball launched: the bigger the ball, the lower and fuller.
  static void Launch(float ballSize, engine::Vector3 where);
  static float LaunchPitch(float ballSize);
  // A fighter knocked back: the harder the blow (its knock-back length), the louder.
  static void Hit(float force, engine::Vector3 where);
  static float HitVolume(float force);
};

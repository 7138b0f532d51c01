/*
 * Checks how sound and music requests are varied, recorded and passed on, all through the static
 * Audio interface. A play request may vary its volume and pitch from a seeded stream separate from
 * the game's random numbers. Requests land in a record of fixed capacity and also reach an output
 * callback, which is told the current state as soon as it is attached.
 */
#include "engine/platform/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "support/SceneFixture.h"

namespace {

using engine::Audio;

class AudioTest : public testing_support::SceneFixture {};

TEST_F(AudioTest, VariedPlaysLeaveTheGameRandomStreamAlone) {
  auto gameDraws = [](bool withSound) {
    engine::Random::InitState(7);
    std::vector<float> draws;
    for (int i = 0; i < 5; ++i) {
      // Sound comes before the draw, so a Play that used the game's stream would shift even the
      // first value. The variation is not zero, so random numbers are really needed.
      if (withSound) Audio::Play("hit", 1, 1, {0.2f, 0.1f});
      draws.push_back(engine::Random::value());
    }
    return draws;
  };
  EXPECT_EQ(gameDraws(false), gameDraws(true));
}

TEST_F(AudioTest, ASeedReplaysTheSameVariationWithinItsRange) {
  auto plays = [](std::uint64_t seed) {
    Audio::Seed(seed);
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < 50; ++i) {
      Audio::Play("hit", 0.5f, 2.0f, {0.2f, 0.1f});
      // The newest request is last in the record, so it is read back right after its own Play.
      out.emplace_back(Audio::Requests().back().volume, Audio::Requests().back().pitch);
    }
    return out;
  };
  const auto first = plays(3);
  EXPECT_EQ(first, plays(3));
  EXPECT_NE(first, plays(4));
  // The variation is a share of the value asked for: 0.5 with 0.2 gives 0.4 to 0.6, and 2.0 with
  // 0.1 gives 1.8 to 2.2.
  for (const auto& [volume, pitch] : first) {
    EXPECT_GE(volume, 0.4f);
    EXPECT_LE(volume, 0.6f);
    EXPECT_GE(pitch, 1.8f);
    EXPECT_LE(pitch, 2.2f);
  }
}

TEST_F(AudioTest, TheRecordKeepsTheLatestRequestsOldestFirst) {
  // Short of full, just full, and wrapped round more than once.
  for (std::size_t asked : {std::size_t{3}, Audio::RecordCapacity, 2 * Audio::RecordCapacity + 5}) {
    SCOPED_TRACE(asked);
    // The count must equal this round's requests alone, so each round has to start from zero.
    Restart();
    for (std::size_t i = 0; i < asked; ++i) Audio::Play(std::to_string(i));
    const Audio::Record& record = Audio::Requests();
    const std::size_t kept = std::min(asked, Audio::RecordCapacity);
    ASSERT_EQ(record.size(), kept);
    EXPECT_EQ(Audio::RequestCount(), asked);
    std::vector<std::string> names;
    for (const Audio::Request& r : record) names.push_back(r.name);
    ASSERT_EQ(names.size(), kept);
    // With a capacity of C and 2C + 5 requests, the oldest one kept is number C + 5 and the newest
    // 2C + 4.
    for (std::size_t i = 0; i < kept; ++i) ASSERT_EQ(names[i], std::to_string(asked - kept + i)) << i;
    EXPECT_EQ(record.front().name, names.front());
    EXPECT_EQ(record.back().name, std::to_string(asked - 1));
  }
}

TEST_F(AudioTest, RequestsAreRecordedWithTheirFrameAndReachTheOutput) {
  std::vector<Audio::Request> heard;
  Audio::SetOutput([&](const Audio::Request& r) { heard.push_back(r); });
  ASSERT_EQ(heard.size(), 1u);  // where things stand, not recorded
  EXPECT_EQ(heard[0].kind, Audio::Kind::Switches);
  EXPECT_EQ(Audio::RequestCount(), 0u);
  Frames(3);
  Audio::Play("click");
  Audio::PlayMusic("title");
  Audio::PlayMusic("title");  // already playing: nothing new
  Frames(2);
  Audio::SetMuted(true);
  Audio::Pause();
  Audio::StopMusic();
  ASSERT_EQ(Audio::RequestCount(), 5u);
  const Audio::Record& r = Audio::Requests();
  EXPECT_EQ(r[0].kind, Audio::Kind::Sound);
  EXPECT_EQ(r[0].name, "click");
  EXPECT_EQ(r[0].frame, 3);
  EXPECT_EQ(r[1].kind, Audio::Kind::MusicStart);
  EXPECT_EQ(r[2].kind, Audio::Kind::Switches);
  EXPECT_FALSE(r[2].soundsHeard);
  EXPECT_FALSE(r[2].musicHeard);
  EXPECT_EQ(r[2].frame, 5);
  EXPECT_EQ(r[3].kind, Audio::Kind::Pause);
  EXPECT_EQ(r[4].kind, Audio::Kind::MusicStop);
  // The five recorded requests plus the switches sent on attaching.
  EXPECT_EQ(heard.size(), 6u);
  // A front attached later learns the switches, the loop wanted and the pause.
  Audio::PlayMusic("match");
  std::vector<Audio::Kind> late;
  Audio::SetOutput([&](const Audio::Request& q) { late.push_back(q.kind); });
  EXPECT_EQ(late, (std::vector<Audio::Kind>{Audio::Kind::Switches, Audio::Kind::MusicStart, Audio::Kind::Pause}));
  // The callback holds a reference to a local vector, so it is detached before that vector goes
  // out of scope.
  Audio::SetOutput({});
}

}  // namespace

/*
 * Checks three things about match replays: Encode and Decode give back the same data bit for bit,
 * Decode throws ReplayFileError with a fitting message for bytes it will not play, and ReplayRing
 * keeps a bounded run of numbered files. The codec tests share one replay built by Sample, and the
 * refusal cases are edited copies of its encoded bytes. The ring tests store short plain strings
 * instead, since adding and listing do not need contents that decode. Each ring test works in a
 * temporary directory of its own, removed when the test ends.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "base/replay/MatchReplay.h"
#include "engine/platform/FileIO.h"

namespace {

using namespace QelBase::Replay;

// A replay with every kind of run: a length that changes, a pause (time scale 0), steering that
// holds and changes (negative zero included, which must come back as itself), launches from
// both sources, and a checksum per frame.
MatchReplay Sample() {
  MatchReplay r;
  r.gameVersion = "0.1.0";
  r.recorded = "2027-01-04T10:30:00";
  // The largest 64-bit value, 2^64 - 1: a path through a double or a signed integer would not
  // bring it back.
  r.seed = 18446744073709551615ull;
  r.random = {1, 2, 0xFFFFFFFFFFFFFFFFull, 0x8000000000000000ull};
  r.physicsAccumulator = 0.013;
  // One third has no finite binary form, so rounding to fewer digits or narrowing to float would
  // change its bits.
  r.stepLag = 1.0 / 3;
  r.stage = 2;
  r.playCount = 7;
  r.timeOfDay = 1;
  r.breakField = true;
  r.pilot = "novice";
  r.player = {"Player 5", 3, -1, -1, 0, "Character/Fox", 1, 0.25f, std::array<float, 4>{0.1f, 1.0f / 3, -0.0f, 1}};
  r.hint = false;
  // The trailing {} leaves wearsColour empty, the counterpart of the player's four values. The
  // second name is multi-byte text.
  r.rivals = {{"Honey", 2, 4, 1, 3, "", 0, -1, {}}, {"바람", 0, 0, 6, 2, "", 0, -1, {}}};
  r.balls = {3, {2, 0}, {true, false, true}};
  for (int i = 0; i < 300; ++i) {
    Frame f;
    // One length for 100 frames, then a cycle of three, so the value changes on each later frame:
    // frame 100 adds 1e-4 (100 % 3 is 1), frame 101 adds 2e-4 and frame 102 adds nothing.
    f.delta = i < 100 ? 0.02f : 1.0f / 60 + static_cast<float>(i % 3) * 1e-4f;
    f.timeScale = i >= 150 && i < 160 ? 0.0f : 1.0f;
    // Integer division makes steering hold for up to 20 frames: frames 50 to 59 give z = 0.2,
    // frames 60 to 79 give 0.3.
    f.steer = i < 50 ? engine::Vector3{-0.0f, 0, 0} : engine::Vector3{0.6f, 0, static_cast<float>(i / 20) * 0.1f};
    f.launch = i == 120 ? 1 : i == 121 ? 2 : 0;
    // The product wraps in unsigned arithmetic and the cast keeps its low 16 bits: frames 1, 2 and
    // 3 give 31153, 62306 and 27923. The multiplier is odd, so no two of the 300 frames share a
    // checksum.
    f.checksum = static_cast<std::uint16_t>(i * 2654435761u);
    r.frames.push_back(f);
  }
  r.outcome = {4, 2, {"Honey", "Player 5"}, 0x0123456789ABCDEFull, false};
  return r;
}

// Compares bit patterns because == calls -0.0f and 0.0f equal, which would hide a lost sign.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

TEST(MatchReplayFile, DecodesWhatItEncodedBitForBit) {
  const MatchReplay a = Sample();
  const MatchReplay b = Decode(Encode(a), "0.1.0");
  EXPECT_EQ(b.recorded, a.recorded);
  EXPECT_EQ(b.seed, a.seed);
  EXPECT_EQ(b.random, a.random);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(b.physicsAccumulator), std::bit_cast<std::uint64_t>(a.physicsAccumulator));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(b.stepLag), std::bit_cast<std::uint64_t>(a.stepLag));
  EXPECT_EQ(b.stage, a.stage);
  EXPECT_EQ(b.playCount, a.playCount);
  EXPECT_EQ(b.timeOfDay, a.timeOfDay);
  EXPECT_EQ(b.breakField, a.breakField);
  EXPECT_EQ(b.pilot, "novice");
  EXPECT_EQ(b.player.wears, "Character/Fox");
  // Must stop the test here if the colour is missing, because the next line dereferences it.
  ASSERT_TRUE(b.player.wearsColour);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameBits((*b.player.wearsColour)[i], (*a.player.wearsColour)[i]));
  EXPECT_FALSE(b.rivals[0].wearsColour);
  EXPECT_FALSE(b.hint);
  EXPECT_TRUE(SameBits(b.player.groundBall, 0.25f));
  ASSERT_EQ(b.rivals.size(), 2u);
  EXPECT_EQ(b.rivals[1].name, "바람");
  EXPECT_EQ(b.rivals[0].skin, 4);
  EXPECT_EQ(b.rivals[0].colour, 1);
  EXPECT_EQ(b.rivals[0].ai, 3);
  EXPECT_EQ(b.balls.idle, a.balls.idle);
  EXPECT_EQ(b.balls.gravity, a.balls.gravity);
  EXPECT_EQ(b.outcome.eliminations, a.outcome.eliminations);
  EXPECT_EQ(b.outcome.positions, a.outcome.positions);
  EXPECT_EQ(b.outcome.place, 4);
  // Fatal on a mismatch, since the loop indexes both frame lists by the length of a.
  ASSERT_EQ(b.frames.size(), a.frames.size());
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_TRUE(SameBits(b.frames[i].delta, a.frames[i].delta));
    EXPECT_TRUE(SameBits(b.frames[i].timeScale, a.frames[i].timeScale));
    EXPECT_TRUE(SameBits(b.frames[i].steer.x, a.frames[i].steer.x));
    EXPECT_TRUE(SameBits(b.frames[i].steer.z, a.frames[i].steer.z));
    EXPECT_EQ(b.frames[i].launch, a.frames[i].launch);
    EXPECT_EQ(b.frames[i].checksum, a.frames[i].checksum);
  }
}

// A file that is not one this build can play says what is wrong with it, and is never played.
TEST(MatchReplayFile, RefusesWhatItCannotPlayWithAClearReason) {
  const std::string good = Encode(Sample());
  struct Case {
    const char* name;
    std::function<std::string()> bytes;
    const char* reason;
  };
  // Overwrites the four bytes at offset 16, lowest byte first, so 0x0102 would be stored as 02 01
  // 00 00. The rest of the file stays as it was, so the format number alone must decide the
  // message.
  auto withFormat = [&good](std::uint32_t format) {
    std::string b = good;
    for (int i = 0; i < 4; ++i) b[16 + static_cast<std::size_t>(i)] = static_cast<char>(format >> (8 * i));
    return b;
  };
  const Case cases[] = {
      {"empty", [] { return std::string(); }, "not a replay file"},
      {"a store", [] { return std::string("{\"keys\":[]}"); }, "not a replay file"},
      {"cut in the header", [&] { return good.substr(0, 40); }, "cut short"},
      {"cut in the frames", [&] { return good.substr(0, good.size() - 100); }, "damaged"},
      {"one byte lost", [&] { return good.substr(0, good.size() - 1); }, "damaged"},
      {"a byte changed", [&] { std::string b = good; b[b.size() / 2] ^= 0x10; return b; }, "damaged"},
      {"a newer format", [&] { return withFormat(kFormatVersion + 1); }, "made by a newer build"},
      {"an older format", [&] { return withFormat(kFormatVersion - 1); }, "made by an older build"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Decode(c.bytes(), "0.1.0");
      ADD_FAILURE() << "decoded";
    } catch (const ReplayFileError& e) {
      // Looks for the reason anywhere in the message, which leaves room for further detail around
      // it.
      EXPECT_NE(std::strstr(e.what(), c.reason), nullptr) << e.what();
    }
  }
  try {
    // These bytes decode under 0.1.0, so only the version passed in can cause the refusal.
    Decode(good, "0.2.0");
    ADD_FAILURE() << "played a replay of another game version";
  } catch (const ReplayFileError& e) {
    EXPECT_STREQ(e.what(),
                 "the replay was recorded by Rimeholt 0.1.0 and this is Rimeholt 0.2.0, which may play it "
                 "differently; watch or check it with 0.1.0");
  }
  // A listing reads it whatever version recorded it, to say which.
  EXPECT_EQ(Decode(good, "").gameVersion, "0.1.0");
}

class ReplayRingTest : public ::testing::Test {
 protected:
  ReplayRingTest() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // and not a temporary or a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "rimeholt-ring-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  ~ReplayRingTest() override {
    // With an error_code, remove_all reports a failed removal without a filesystem exception,
    // which would end the program if it left the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
};

// The ring keeps the newest 20, numbered on from the newest one there, and "last" is the newest.
TEST_F(ReplayRingTest, KeepsTheNewestTwenty) {
  const ReplayRing ring(dir_);
  EXPECT_FALSE(ring.Newest());
  EXPECT_THROW(ResolveReplayPath("last", dir_), ReplayFileError);
  // Not replays of the ring: left alone and not counted.
  std::filesystem::create_directories(ring.directory());
  ASSERT_TRUE(engine::FileIO::WriteAtomically(ring.directory() / "notes.txt", "mine"));
  // 25 additions against a limit of 20 drop numbers 1 to 5 and leave 6 to 25.
  for (int i = 1; i <= 25; ++i) ASSERT_TRUE(ring.Add("replay " + std::to_string(i)));
  const auto files = ring.List();
  ASSERT_EQ(files.size(), 20u);
  // The list runs from oldest to newest, so front is the lowest number still kept.
  EXPECT_EQ(files.front().filename(), "match-000006.rhreplay");
  EXPECT_EQ(files.back().filename(), "match-000025.rhreplay");
  EXPECT_EQ(engine::FileIO::ReadAll(files.back()), "replay 25");
  EXPECT_EQ(ResolveReplayPath("last", dir_), files.back());
  // Anything but "last" comes back unchanged here, even though no such file was made.
  EXPECT_EQ(ResolveReplayPath("some/file", dir_), std::filesystem::path("some/file"));
  EXPECT_TRUE(std::filesystem::exists(ring.directory() / "notes.txt"));
}

// A ring that cannot be written says why; the caller carries on.
TEST_F(ReplayRingTest, ARingThatCannotBeMadeSaysWhy) {
  // A plain file occupies the name the ring needs for its folder. This blocks even root, whom
  // permissions would not stop.
  ASSERT_TRUE(engine::FileIO::WriteAtomically(dir_ / "replays", "a file where the folder would be"));
  std::string error;
  EXPECT_FALSE(ReplayRing(dir_).Add("replay", &error));
  EXPECT_NE(error.find("replays"), std::string::npos) << error;
}

}  // namespace

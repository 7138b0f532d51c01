#include "base/replay/MatchReplay.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/platform/FileIO.h"

namespace QelBase::Replay {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kMagic = "RIMEHOLT REPLAY\n";

// Run flags: which values the run changes from the run before, and who launched (two bits);
// bit 0 is unused since the frame lengths went into their own stream.
constexpr std::uint8_t kNewScale = 2, kNewSteer = 4, kLaunchShift = 3, kLaunchBits = 3 << kLaunchShift;

std::uint64_t Zigzag(std::int64_t v) {
  return v < 0 ? (static_cast<std::uint64_t>(-(v + 1)) << 1) | 1 : static_cast<std::uint64_t>(v) << 1;
}
std::int64_t Unzigzag(std::uint64_t z) {
  return (z & 1) ? -static_cast<std::int64_t>(z >> 1) - 1 : static_cast<std::int64_t>(z >> 1);
}

std::uint32_t Crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

class Writer {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) {
    for (int i = 0; i < 2; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  void Varint(std::uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<std::uint8_t>(v));
  }
  void Bytes(std::string_view b) { out_.append(b); }
  std::string& str() { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  std::uint8_t U8() {
    Need(1);
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint16_t U16() {
    std::uint16_t v = U8();
    return static_cast<std::uint16_t>(v | (U8() << 8));
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return v;
  }
  float F32() { return std::bit_cast<float>(U32()); }
  std::uint64_t Varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = U8();
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    throw ReplayFileError("the replay is damaged: a run length does not end");
  }
  std::string_view Bytes(std::size_t n) {
    Need(n);
    std::string_view b = in_.substr(pos_, n);
    pos_ += n;
    return b;
  }
  std::size_t pos() const { return pos_; }
  std::size_t left() const { return in_.size() - pos_; }

 private:
  void Need(std::size_t n) const {
    if (in_.size() - pos_ < n) throw ReplayFileError("the replay is cut short: the file ends in the middle of it");
  }
  std::string_view in_;
  std::size_t pos_ = 0;
};

std::string Hex(std::uint64_t v) {
  char text[17];
  for (int i = 15; i >= 0; --i, v >>= 4) text[i] = "0123456789abcdef"[v & 0xF];
  text[16] = 0;
  return text;
}

std::uint64_t FromHex(const std::string& text) {
  if (text.empty() || text.size() > 16) throw ReplayFileError("the replay is damaged: '" + text + "' is not a hex number");
  std::uint64_t v = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) throw ReplayFileError("the replay is damaged: '" + text + "' is not a hex number");
    v = v << 4 | static_cast<std::uint64_t>(d);
  }
  return v;
}

Json FighterJson(const Fighter& f) {
  Json j = {{"name", f.name}, {"rank", f.rank}, {"skin", f.skin}, {"colour", f.colour}, {"ai", f.ai},
            {"wears", f.wears}, {"lives", f.lives}, {"groundBall", Hex(std::bit_cast<std::uint32_t>(f.groundBall))}};
  if (f.wearsColour) {
    Json& c = j["wearsColour"] = Json::array();
    for (float v : *f.wearsColour) c.push_back(Hex(std::bit_cast<std::uint32_t>(v)));
  }
  return j;
}

Fighter FighterOf(const Json& j) {
  Fighter f;
  f.name = j.at("name").get<std::string>();
  f.rank = j.at("rank").get<int>();
  f.skin = j.at("skin").get<int>();
  f.colour = j.at("colour").get<int>();
  f.ai = j.at("ai").get<int>();
  f.wears = j.at("wears").get<std::string>();
  f.lives = j.at("lives").get<int>();
  f.groundBall = std::bit_cast<float>(static_cast<std::uint32_t>(FromHex(j.at("groundBall").get<std::string>())));
  // Absent from files recorded before the colour was kept.
  if (const auto c = j.find("wearsColour"); c != j.end()) {
    if (!c->is_array() || c->size() != 4) throw ReplayFileError("the replay is damaged: a colour is not four numbers");
    std::array<float, 4> colour{};
    for (std::size_t i = 0; i < 4; ++i) {
      colour[i] = std::bit_cast<float>(static_cast<std::uint32_t>(FromHex((*c)[i].get<std::string>())));
    }
    f.wearsColour = colour;
  }
  return f;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

}  // namespace

double MatchReplay::SecondsTo(int frame) const {
  double s = 0;
  for (std::size_t i = 1; i < frames.size() && static_cast<int>(i) <= frame; ++i) {
    s += static_cast<double>(std::min(frames[i].delta, engine::Time::kMaximumDeltaTime) * frames[i].timeScale);
  }
  return s;
}

std::uint64_t HashPositions(const std::vector<engine::Vector3>& positions, std::uint64_t seed) {
  std::uint64_t h = Mix(seed, positions.size());
  for (const engine::Vector3& p : positions) {
    for (float c : {p.x, p.y, p.z}) h = Mix(h, std::bit_cast<std::uint32_t>(c));
  }
  return h;
}

std::uint16_t FrameChecksum(const std::vector<engine::Vector3>& positions, const std::vector<float>& heldBalls,
                            const std::array<std::uint64_t, 4>& random) {
  std::uint64_t h = HashPositions(positions);
  for (float size : heldBalls) h = Mix(h, std::bit_cast<std::uint32_t>(size));
  for (std::uint64_t word : random) h = Mix(h, word);
  return static_cast<std::uint16_t>(h ^ (h >> 16) ^ (h >> 32) ^ (h >> 48));
}

std::string Encode(const MatchReplay& r) {
  Json header;
  header["game"] = r.gameVersion;
  header["recorded"] = r.recorded;
  header["seed"] = r.seed;
  header["random"] = {Hex(r.random[0]), Hex(r.random[1]), Hex(r.random[2]), Hex(r.random[3])};
  header["physicsAccumulator"] = Hex(std::bit_cast<std::uint64_t>(r.physicsAccumulator));
  header["stepLag"] = Hex(std::bit_cast<std::uint64_t>(r.stepLag));
  header["stage"] = r.stage;
  header["playCount"] = r.playCount;
  header["timeOfDay"] = r.timeOfDay;
  header["breakField"] = r.breakField;
  header["pilot"] = r.pilot;
  header["hint"] = r.hint;
  header["player"] = FighterJson(r.player);
  Json& rivals = header["rivals"] = Json::array();
  for (const Fighter& f : r.rivals) rivals.push_back(FighterJson(f));
  header["balls"] = {{"created", r.balls.created}, {"idle", r.balls.idle}, {"gravity", r.balls.gravity}};
  header["outcome"] = {{"place", r.outcome.place},
                       {"kills", r.outcome.kills},
                       {"eliminations", r.outcome.eliminations},
                       {"positions", Hex(r.outcome.positions)},
                       {"left", r.outcome.left}};
  const std::string text = header.dump();

  Writer w;
  w.Bytes(kMagic);
  w.U32(kFormatVersion);
  w.U32(static_cast<std::uint32_t>(text.size()));
  w.Bytes(text);
  w.U32(static_cast<std::uint32_t>(r.frames.size()));
  // Runs of frames with equal input: most frames repeat the one before.
  Frame previous;
  for (std::size_t i = 0; i < r.frames.size();) {
    const Frame& f = r.frames[i];
    auto same = [&](const Frame& g) {
      return std::bit_cast<std::uint32_t>(g.timeScale) == std::bit_cast<std::uint32_t>(f.timeScale) &&
             std::memcmp(&g.steer, &f.steer, sizeof f.steer) == 0 && g.launch == f.launch;
    };
    std::size_t n = 1;
    while (i + n < r.frames.size() && same(r.frames[i + n])) ++n;
    auto flags = static_cast<std::uint8_t>((f.launch & 3) << kLaunchShift);
    if (std::bit_cast<std::uint32_t>(f.timeScale) != std::bit_cast<std::uint32_t>(previous.timeScale)) flags |= kNewScale;
    if (std::memcmp(&f.steer, &previous.steer, sizeof f.steer) != 0) flags |= kNewSteer;
    w.U8(flags);
    w.Varint(n);
    if (flags & kNewScale) w.F32(f.timeScale);
    if (flags & kNewSteer) {
      w.F32(f.steer.x);
      w.F32(f.steer.y);
      w.F32(f.steer.z);
    }
    previous = f;
    i += n;
  }
  // The frame lengths apart from the input: a window's clock gives nearly every frame a length
  // of its own, a few steps of the last bits away from the one before. Each is the difference of
  // its bits to the previous length's, zigzagged into a varint; a repeated length (difference 0)
  // is followed by how many more frames repeat it.
  std::uint32_t before = 0;
  for (std::size_t i = 0; i < r.frames.size();) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(r.frames[i].delta);
    w.Varint(Zigzag(static_cast<std::int64_t>(bits) - static_cast<std::int64_t>(before)));
    ++i;
    if (bits == before) {
      std::size_t more = 0;
      while (i + more < r.frames.size() && std::bit_cast<std::uint32_t>(r.frames[i + more].delta) == bits) ++more;
      w.Varint(more);
      i += more;
    }
    before = bits;
  }
  for (const Frame& f : r.frames) w.U16(f.checksum);
  w.U32(Crc32(w.str()));
  return std::move(w.str());
}

MatchReplay Decode(std::string_view bytes, std::string_view gameVersion) {
  if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
    throw ReplayFileError("this is not a replay file");
  }
  Reader in(bytes);
  in.Bytes(kMagic.size());
  const std::uint32_t format = in.U32();
  if (format != kFormatVersion) {
    throw ReplayFileError("the replay is of format " + std::to_string(format) + ", made by " +
                          (format > kFormatVersion ? "a newer" : "an older") + " build of the game; this build plays format " +
                          std::to_string(kFormatVersion) + " only");
  }
  if (bytes.size() < kMagic.size() + 8) throw ReplayFileError("the replay is cut short: the file ends in the middle of it");
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  const std::uint32_t header = in.U32();
  if (header > in.left()) throw ReplayFileError("the replay is cut short: the file ends in the middle of it");
  if (tail.U32() != Crc32(body)) throw ReplayFileError("the replay is damaged: its content does not match its checksum");

  MatchReplay r;
  try {
    const Json j = Json::parse(in.Bytes(header));
    r.gameVersion = j.at("game").get<std::string>();
    if (!gameVersion.empty() && r.gameVersion != gameVersion) {
      throw ReplayFileError("the replay was recorded by Rimeholt " + r.gameVersion + " and this is Rimeholt " +
                            std::string(gameVersion) + ", which may play it differently; watch or check it with " +
                            r.gameVersion);
    }
    r.recorded = j.at("recorded").get<std::string>();
    r.seed = j.at("seed").get<std::uint64_t>();
    const Json& random = j.at("random");
    if (!random.is_array() || random.size() != 4) throw ReplayFileError("the replay is damaged: no random state");
    for (std::size_t i = 0; i < 4; ++i) r.random[i] = FromHex(random[i].get<std::string>());
    if (r.random == std::array<std::uint64_t, 4>{}) throw ReplayFileError("the replay is damaged: the random state is all zero");
    r.physicsAccumulator = std::bit_cast<double>(FromHex(j.at("physicsAccumulator").get<std::string>()));
    r.stepLag = std::bit_cast<double>(FromHex(j.at("stepLag").get<std::string>()));
    r.stage = j.at("stage").get<int>();
    r.playCount = j.at("playCount").get<int>();
    r.timeOfDay = j.at("timeOfDay").get<int>();
    r.breakField = j.at("breakField").get<bool>();
    r.pilot = j.at("pilot").get<std::string>();
    r.hint = j.value("hint", true);
    r.player = FighterOf(j.at("player"));
    for (const Json& f : j.at("rivals")) r.rivals.push_back(FighterOf(f));
    if (r.rivals.empty() || r.rivals.size() > 126) throw ReplayFileError("the replay is damaged: it has no rivals, or too many");
    const Json& balls = j.at("balls");
    r.balls.created = balls.at("created").get<int>();
    r.balls.idle = balls.at("idle").get<std::vector<int>>();
    r.balls.gravity = balls.at("gravity").get<std::vector<bool>>();
    if (r.balls.created < 0 || r.balls.created > 4096 || static_cast<int>(r.balls.gravity.size()) != r.balls.created) {
      throw ReplayFileError("the replay is damaged: its snowball pool is wrong");
    }
    const Json& o = j.at("outcome");
    r.outcome.place = o.at("place").get<int>();
    r.outcome.kills = o.at("kills").get<int>();
    r.outcome.eliminations = o.at("eliminations").get<std::vector<std::string>>();
    r.outcome.positions = FromHex(o.at("positions").get<std::string>());
    r.outcome.left = o.at("left").get<bool>();
  } catch (const nlohmann::json::exception& e) {
    throw ReplayFileError(std::string("the replay is damaged: its description cannot be read (") + e.what() + ")");
  }

  const std::uint32_t count = in.U32();
  // Every frame takes at least its two checksum bytes: a count beyond that is damage, and must
  // not be reserved.
  if (count == 0 || count > in.left() / 2) throw ReplayFileError("the replay is damaged: its frame count is wrong");
  r.frames.reserve(count);
  Frame current;
  while (r.frames.size() < count) {
    const std::uint8_t flags = in.U8();
    const std::uint64_t n = in.Varint();
    if (flags & ~(kNewScale | kNewSteer | kLaunchBits) || (flags & kLaunchBits) == kLaunchBits || n == 0 ||
        n > count - r.frames.size()) {
      throw ReplayFileError("the replay is damaged: a run of frames is wrong");
    }
    if (flags & kNewScale) current.timeScale = in.F32();
    if (flags & kNewSteer) current.steer = {in.F32(), in.F32(), in.F32()};
    current.launch = static_cast<std::uint8_t>((flags & kLaunchBits) >> kLaunchShift);
    for (std::uint64_t k = 0; k < n; ++k) r.frames.push_back(current);
  }
  std::int64_t before = 0;
  for (std::size_t i = 0; i < r.frames.size();) {
    const std::int64_t bits = before + Unzigzag(in.Varint());
    if (bits < 0 || bits > 0xFFFFFFFFll) throw ReplayFileError("the replay is damaged: a frame's length is wrong");
    const float delta = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    r.frames[i++].delta = delta;
    if (bits == before) {
      const std::uint64_t more = in.Varint();
      if (more > r.frames.size() - i) throw ReplayFileError("the replay is damaged: a frame's length is wrong");
      for (std::uint64_t k = 0; k < more; ++k) r.frames[i++].delta = delta;
    }
    before = bits;
  }
  for (Frame& f : r.frames) f.checksum = in.U16();
  if (in.pos() != body.size()) throw ReplayFileError("the replay is damaged: it has bytes after its frames");
  return r;
}

std::optional<long long> ReplayRing::NumberOf(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  constexpr std::string_view prefix = "match-";
  if (name.size() <= prefix.size() + kExtension.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0) {
    return std::nullopt;
  }
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - kExtension.size());
  if (digits.empty() || digits.size() > 15 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoll(digits);
}

std::vector<std::filesystem::path> ReplayRing::List() const {
  std::vector<std::pair<long long, std::filesystem::path>> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    if (auto n = NumberOf(it->path()); n && it->is_regular_file(ec)) found.emplace_back(*n, it->path());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::filesystem::path> files;
  for (auto& [n, path] : found) files.push_back(std::move(path));
  return files;
}

std::optional<std::filesystem::path> ReplayRing::Newest() const {
  auto files = List();
  if (files.empty()) return std::nullopt;
  return files.back();
}

std::optional<std::filesystem::path> ReplayRing::Add(std::string_view bytes, std::string* error) const {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) {
    if (error) *error = "cannot make " + dir_.string() + ": " + ec.message();
    return std::nullopt;
  }
  auto files = List();
  const long long next = files.empty() ? 1 : *NumberOf(files.back()) + 1;
  char name[48];
  std::snprintf(name, sizeof name, "match-%06lld%s", next, std::string(kExtension).c_str());
  const std::filesystem::path file = dir_ / name;
  if (!engine::FileIO::WriteAtomically(file, bytes, error)) return std::nullopt;
  files.push_back(file);
  for (std::size_t i = 0; i + kKept < files.size(); ++i) std::filesystem::remove(files[i], ec);
  return file;
}

std::filesystem::path ResolveReplayPath(std::string_view given, const std::filesystem::path& dataDir) {
  if (given != "last") return std::filesystem::path(given);
  ReplayRing ring(dataDir);
  if (auto newest = ring.Newest()) return *newest;
  throw ReplayFileError("there is no replay in " + ring.directory().string() + " yet: play a match first");
}

}  // namespace QelBase::Replay

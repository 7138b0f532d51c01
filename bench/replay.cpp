// Cost of recording a match, per frame: the recorder's work as each frame begins (the checksum
// over the fighters and the random source, the player's steering, the frame stored) against a
// whole frame of a match in play with nine rivals; and, once per match, encoding a replay of a
// minute and keeping it in the ring.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "base/replay/MatchReplay.h"
#include "content/GameScene.h"
#include "debug/Autoplay.h"
#include "engine/core/Clock.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/FileIO.h"
#include "match/GameStateController.h"
#include "match/MatchReplayRecorder.h"

namespace {

using GSC = GameStateController;

// A game scene whose autopilot has just begun a match, one physics step a frame.
class MatchInPlay {
 public:
  MatchInPlay() {
    engine::RunState::Reset();
    data_ = std::filesystem::temp_directory_path() / "rimeholt-bench-replay";
    std::filesystem::remove_all(data_);
    engine::DataPath::SetDirectory(data_);
    content::GameSceneOptions options;
    options.rivals = 9;
    content::BuildGameScene(scene_, options);
    debug::StartAutoplay();
    for (int i = 0; i < 5000 && !GSC::NowStateIs(GSC::Game); ++i) Frame();
  }
  ~MatchInPlay() {
    engine::DataPath::SetDirectory({});
    engine::RunState::Reset();
    std::filesystem::remove_all(data_);
  }
  void Frame() { scene_.RunFrame(clock_.NextFrame()); }

 private:
  std::filesystem::path data_;
  engine::Scene scene_;
  engine::ManualClock clock_{engine::Time::kFixedDeltaTime};
};

void BM_MatchFrameInPlay(benchmark::State& state) {
  MatchInPlay match;
  for (auto _ : state) match.Frame();
}
BENCHMARK(BM_MatchFrameInPlay)->Unit(benchmark::kMicrosecond)->Iterations(1500);

void BM_RecordingPerFrame(benchmark::State& state) {
  MatchInPlay match;
  for (int i = 0; i < 200; ++i) match.Frame();  // well into play
  // Timed without pausing between runs (the pause costs more than the work): the same match
  // state each run, which is what the work reads.
  std::vector<QelBase::Replay::Frame> frames(1);
  frames.reserve(1 << 16);
  for (auto _ : state) {
    if (frames.size() == frames.capacity()) frames.resize(1);
    // What the recorder does as a frame begins.
    frames.back().checksum = MatchReplayRecorder::ChecksumNow();
    QelBase::Replay::Frame next;
    next.delta = engine::Time::unscaledDeltaTime();
    next.timeScale = engine::Time::timeScale();
    next.steer = MatchReplayRecorder::PlayerSteering();
    frames.push_back(next);
  }
}
BENCHMARK(BM_RecordingPerFrame)->Unit(benchmark::kNanosecond);

// Once per match: a minute of play (3000 frames, the autopilot's steering changing every few
// frames) encoded and written into the ring (without the disk's own flush).
void BM_KeepAMinuteReplay(benchmark::State& state) {
  QelBase::Replay::MatchReplay r;
  r.gameVersion = "bench";
  r.random = {1, 2, 3, 4};
  r.rivals.resize(9);
  r.balls = {12, {0, 1, 2}, std::vector<bool>(12, false)};
  for (int i = 0; i < 3000; ++i) {
    QelBase::Replay::Frame f;
    f.delta = 0.02f;
    f.steer = {static_cast<float>(i / 4) * 0.001f, 0, 0.5f};
    f.checksum = static_cast<std::uint16_t>(i * 40503u);
    r.frames.push_back(f);
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rimeholt-bench-ring";
  std::filesystem::remove_all(dir);
  engine::FileIO::SetSyncToDisk(false);
  const QelBase::Replay::ReplayRing ring(dir);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string file = QelBase::Replay::Encode(r);
    bytes = file.size();
    benchmark::DoNotOptimize(ring.Add(file));
  }
  engine::FileIO::SetSyncToDisk(true);
  std::filesystem::remove_all(dir);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KeepAMinuteReplay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

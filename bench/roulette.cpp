// Cost of the interface in each frame while the roulette's wheel turns after a match: the
// interface gathered for drawing (the turning wheel's sectors, labels and dividers moved, the
// reward panel and buttons), and the whole frame with it (the wheel's tween, the state's
// listeners, the scene behind). The press that pays the spin and the video before it run
// before the timed part.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "content/GameScene.h"
#include "debug/FlowDriver.h"
#include "engine/core/Clock.h"
#include "engine/core/Resources.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiMesh.h"
#include "gui/GUISpiner.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"

namespace {

using GSC = GameStateController;

// A game scene brought to the roulette after a won match, its first spin paid and turning (or,
// without `spin`, the wheel at rest under the start button).
struct SpinningRoulette {
  engine::Scene scene;
  engine::ManualClock clock;
  GUISpiner* spiner = nullptr;

  void Frame() { scene.RunFrame(clock.NextFrame()); }
  void FramesUntil(const GSC::State& s, int most) {
    for (int i = 0; i < most && !GSC::NowStateIs(s); ++i) Frame();
  }
  // Presses `button` until `done` says the press landed, closing the ad card over the screen
  // first as a player would (a video only once it has paid).
  bool PressUntil(const char* button, const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) {
      if (const auto ad = engine::AdsSdk::FullScreenAdOnScreen()) {
        if (*ad != engine::AdFormat::Rewarded || engine::AdsSdk::ShownAdRewardGranted()) {
          debug::FlowDriver::PressButtonNamed("Ad Close Button");
        }
      } else if (engine::Input::PendingCount() == 0) {
        debug::FlowDriver::PressButtonNamed(button);
      }
      Frame();
    }
    return done();
  }

  bool Start(bool spin) {
    content::GameSceneOptions options;
    options.rivals = 9;
    content::BuildGameScene(scene, options);
    engine::Input::Install(scene);
    FramesUntil(GSC::Title, 240);
    for (int i = 0; i < 60; ++i) Frame();
    if (!PressUntil("Start Button", [] { return GSC::NowStateIs(GSC::Matching); }, 600)) return false;
    FramesUntil(GSC::Game, 3000);
    HoltPlayManager& match = *HoltPlayManager::Instance();
    std::vector<HoldBigBallActor*> rivals;
    for (const auto& r : match.ActiveEnemies) rivals.push_back(r.get());
    for (HoldBigBallActor* r : rivals) match.LosePlayer(*r);
    FramesUntil(GSC::Result, 600);
    if (!PressUntil("Roulette Button", [] { return GSC::NowStateIs(GSC::GUISpiner); }, 1200)) return false;
    spiner = scene.FindObjectOfType<GUISpiner>();
    if (!spin) {
      for (int i = 0; i < 90; ++i) Frame();
      return spiner != nullptr;
    }
    // The video, watched to its end and closed, pays the spin.
    auto turning = [this] { return spiner->IsSpinning() && !engine::AdsSdk::FullScreenAdOnScreen(); };
    return spiner && PressUntil("Spin Button", turning, 1200);
  }
};

// `wholeFrame`: the frame is timed with the gathering; otherwise only the gathering is.
void Roulette(benchmark::State& state, bool spin, bool wholeFrame) {
  engine::RunState::Reset();
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "rimeholt-bench-roulette";
  std::filesystem::remove_all(data);
  engine::DataPath::SetDirectory(data);
  engine::Screen::SetSize(1080, 1920);
  // Beside the build's programs, not beside the benchmarks: pictures and texts as in play.
  const std::filesystem::path beside = engine::Resources::Directory();
  if (!std::filesystem::exists(beside / "Localization.csv")) {
    engine::Resources::SetDirectory(beside.parent_path().parent_path() / "resources");
  }
  {
    SpinningRoulette roulette;
    if (!roulette.Start(spin)) {
      state.SkipWithError("the roulette never started a spin");
    } else {
      engine::UiMesh mesh;
      std::size_t draws = 0;
      int turningFrames = 0;
      for (auto _ : state) {
        if (!wholeFrame) state.PauseTiming();
        roulette.Frame();
        if (!wholeFrame) state.ResumeTiming();
        engine::CollectUi(roulette.scene, mesh);
        draws = mesh.commands.size();
        benchmark::DoNotOptimize(mesh.version);
        turningFrames += roulette.spiner->IsSpinning() ? 1 : 0;
      }
      state.counters["draws"] = static_cast<double>(draws);
      // With `spin`, every timed frame should have the wheel turning.
      state.counters["turning"] = static_cast<double>(turningFrames) / static_cast<double>(state.iterations());
    }
  }
  engine::DataPath::SetDirectory({});
  engine::RunState::Reset();
}

void BM_RouletteAtRestUi(benchmark::State& state) { Roulette(state, false, false); }
void BM_RouletteSpinUi(benchmark::State& state) { Roulette(state, true, false); }
void BM_RouletteSpinFrame(benchmark::State& state) { Roulette(state, true, true); }

// 8.4 s of turning is 504 frames at 60 per second; the timed frames stay inside it.
BENCHMARK(BM_RouletteAtRestUi)->Unit(benchmark::kMicrosecond)->Iterations(480);
BENCHMARK(BM_RouletteSpinUi)->Unit(benchmark::kMicrosecond)->Iterations(480);
BENCHMARK(BM_RouletteSpinFrame)->Unit(benchmark::kMicrosecond)->Iterations(480);

}  // namespace

BENCHMARK_MAIN();

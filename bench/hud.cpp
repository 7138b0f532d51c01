// Cost of the interface in each frame of a match with ten fighters: the HUD placing its name
// labels and rival pointers and the interface gathered for drawing (laid out, changed graphics
// rebuilt, draws batched), and how many draws it comes to. The match itself runs between the
// timed parts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "content/GameScene.h"
#include "debug/FlowDriver.h"
#include "engine/core/Clock.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiMesh.h"
#include "gui/InGameGUI.h"
#include "match/GameStateController.h"

namespace {

using GSC = GameStateController;

void BM_HudFrameInPlay(benchmark::State& state) {
  engine::RunState::Reset();
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "rimeholt-bench-hud";
  std::filesystem::remove_all(data);
  engine::DataPath::SetDirectory(data);
  engine::Screen::SetSize(1080, 1920);
  {
    engine::Scene scene;
    engine::ManualClock clock;
    content::GameSceneOptions options;
    options.rivals = 9;
    content::BuildGameScene(scene, options);
    engine::Input::Install(scene);
    auto frame = [&] { scene.RunFrame(clock.NextFrame()); };
    for (int i = 0; i < 240 && !GSC::NowStateIs(GSC::Title); ++i) frame();
    for (int i = 0; i < 60; ++i) frame();
    debug::FlowDriver::PressButtonNamed("Start Button");
    for (int i = 0; i < 3000 && !GSC::NowStateIs(GSC::Game); ++i) frame();
    InGameGUI& hud = *InGameGUI::Instance();
    engine::UiMesh mesh;
    std::size_t draws = 0, mostDraws = 0, playFrames = 0;
    double allDraws = 0;
    for (auto _ : state) {
      state.PauseTiming();
      // A lost match goes on behind the result; a new one is not started here.
      frame();
      state.ResumeTiming();
      hud.UpdateLabels();
      hud.UpdateMarkers();
      engine::CollectUi(scene, mesh);
      draws = mesh.commands.size();
      if (GSC::NowStateIs(GSC::Game)) {
        mostDraws = std::max(mostDraws, draws);
        allDraws += static_cast<double>(draws);
        ++playFrames;
      }
      benchmark::DoNotOptimize(mesh.version);
    }
    // The interface's draws in the frames of play: the most in one frame and the mean.
    state.counters["draws"] = static_cast<double>(mostDraws);
    state.counters["draws_mean"] = playFrames ? allDraws / static_cast<double>(playFrames) : 0;
    state.counters["play_frames"] = static_cast<double>(playFrames);
    state.counters["labels"] = static_cast<double>(hud.enemyNameList.size());
  }
  engine::DataPath::SetDirectory({});
  engine::RunState::Reset();
}
BENCHMARK(BM_HudFrameInPlay)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

// Costs of the skin screen while the player pages through it, every character's model loaded
// (one copy per page): the interface gathered for drawing, the whole frame with it, and, where
// the renderer is built, the frame drawn off screen as the window draws it, with its draw
// calls. And the cost of painting every skin's picture from its model once, as the window does
// at start. A page is turned every 24 frames, back and forth across all of them, so most timed
// frames have a snap under way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "content/GameScene.h"
#include "debug/FlowDriver.h"
#include "engine/core/Clock.h"
#include "engine/core/Resources.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiMesh.h"
#include "gui/GUISkin.h"
#include "match/GameStateController.h"
#include "ucenter/SkinThumbnails.h"

#ifdef RIMEHOLT_DESKTOP
#include "app/SkinPictures.h"
#include "gfx/DrawList.h"
#include "gfx/OffscreenGl.h"
#include "gfx/Renderer.h"
#include "gfx/UiRenderer.h"
#endif

namespace {

using GSC = GameStateController;

constexpr int kFramesPerPage = 24;

// A fresh data directory, the game's resources and a portrait phone screen.
struct BenchRun {
  BenchRun() {
    engine::RunState::Reset();
    data = std::filesystem::temp_directory_path() / "rimeholt-bench-skins";
    std::filesystem::remove_all(data);
    engine::DataPath::SetDirectory(data);
    engine::Screen::SetSize(1080, 1920);
    const std::filesystem::path beside = engine::Resources::Directory();
    if (!std::filesystem::exists(beside / "Localization.csv")) {
      engine::Resources::SetDirectory(beside.parent_path().parent_path() / "resources");
    }
  }
  ~BenchRun() {
    engine::DataPath::SetDirectory({});
    engine::RunState::Reset();
  }
  std::filesystem::path data;
};

// The game brought to its skin screen.
struct SkinScreen {
  engine::Scene scene;
  engine::ManualClock clock;
  GUISkin* skin = nullptr;
  int frame = 0, step = 1;

  void Frame() { scene.RunFrame(clock.NextFrame()); }
  bool Start() {
    content::GameSceneOptions options;
    options.rivals = 9;
    content::BuildGameScene(scene, options);
    engine::Input::Install(scene);
    for (int i = 0; i < 240 && !GSC::NowStateIs(GSC::Title); ++i) Frame();
    for (int i = 0; i < 600 && !GSC::NowStateIs(GSC::SkinUI); ++i) {
      if (engine::Input::PendingCount() == 0) debug::FlowDriver::PressButtonNamed("Skin Button");
      Frame();
    }
    for (int i = 0; i < 30; ++i) Frame();
    skin = GUISkin::IsInstantiated() ? GUISkin::Instance() : nullptr;
    return skin && skin->IsOpen() && skin->skinDataList.size() > 1;
  }
  // Turns a page now and then, bouncing between the ends, then runs the frame.
  void PagingFrame() {
    if (frame++ % kFramesPerPage == 0) {
      const int last = static_cast<int>(skin->skinDataList.size()) - 1;
      if (skin->currentIndex + step < 0 || skin->currentIndex + step > last) step = -step;
      skin->PageBy(step);
    }
    Frame();
  }
};

// `wholeFrame`: the frame is timed with the gathering; otherwise only the gathering is.
void Paging(benchmark::State& state, bool wholeFrame) {
  BenchRun run;
  SkinScreen screen;
  if (!screen.Start()) {
    state.SkipWithError("the skin screen never opened");
    return;
  }
  engine::UiMesh mesh;
  int models = 0;
  for (auto _ : state) {
    if (!wholeFrame) state.PauseTiming();
    screen.PagingFrame();
    if (!wholeFrame) state.ResumeTiming();
    engine::CollectUi(screen.scene, mesh);
    benchmark::DoNotOptimize(mesh.version);
    models = 0;
    for (const auto& c : mesh.commands) models += c.kind == engine::UiDrawCommand::Kind::Model ? 1 : 0;
  }
  state.counters["pages"] = static_cast<double>(screen.skin->skinDataList.size());
  state.counters["modelsDrawn"] = models;
}

void BM_SkinScreenPagingUi(benchmark::State& state) { Paging(state, false); }
void BM_SkinScreenPagingFrame(benchmark::State& state) { Paging(state, true); }
BENCHMARK(BM_SkinScreenPagingUi)->Unit(benchmark::kMicrosecond)->Iterations(960);
BENCHMARK(BM_SkinScreenPagingFrame)->Unit(benchmark::kMicrosecond)->Iterations(960);

#ifdef RIMEHOLT_DESKTOP

// The off-screen context, target and renderers the window would have.
struct Drawing {
  static constexpr int kWidth = 540, kHeight = 960;
  std::unique_ptr<testing_support::OffscreenTarget> target;
  gfx::Renderer renderer;
  std::unique_ptr<gfx::UiRenderer> ui;
  std::unique_ptr<app::SkinPictures> pictures;

  bool Open(std::string& why) {
    if (!testing_support::OffscreenContext(why)) return false;
    target = std::make_unique<testing_support::OffscreenTarget>(kWidth, kHeight);
    ui = std::make_unique<gfx::UiRenderer>(renderer);
    if (!target->complete() || !renderer.Init(why) || !ui->Init(why)) return false;
    pictures = std::make_unique<app::SkinPictures>(*ui);
    return true;
  }
};

// The whole frame drawn, as the window draws it; the driver's finishing of the picture (a
// software one here) is left out of the time.
void BM_SkinScreenPagingDrawn(benchmark::State& state) {
  BenchRun run;
  Drawing drawing;
  std::string why;
  if (!drawing.Open(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  SkinScreen screen;
  if (!screen.Start()) {
    state.SkipWithError("the skin screen never opened");
    return;
  }
  engine::Screen::SetSize(Drawing::kWidth, Drawing::kHeight);
  const gfx::Viewport vp{0, 0, Drawing::kWidth, Drawing::kHeight};
  engine::UiMesh mesh;
  int calls = 0, most = 0;
  // The interface's draw (the screen and its page models) apart from the scene's behind it.
  double uiSeconds = 0;
  for (auto _ : state) {
    screen.PagingFrame();
    engine::CollectUi(screen.scene, mesh);
    drawing.renderer.Draw(gfx::Collect(screen.scene, vp.width, vp.height, 0), vp, vp.width, vp.height, 0);
    const auto uiStart = std::chrono::steady_clock::now();
    drawing.ui->Draw(mesh, vp);
    uiSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - uiStart).count();
    calls = drawing.renderer.drawCalls() + drawing.ui->drawCalls();
    most = std::max(most, calls);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["drawCalls"] = calls;
  state.counters["drawCallsMost"] = most;
  state.counters["uiDrawUs"] = 1e6 * uiSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SkinScreenPagingDrawn)->Unit(benchmark::kMicrosecond)->Iterations(480);

// Every skin's picture painted from its model, once, as at start (each run on a fresh game).
void BM_SkinPicturesAtStart(benchmark::State& state) {
  BenchRun run;
  Drawing drawing;
  std::string why;
  if (!drawing.Open(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  int painted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::RunState::Reset();  // the pictures are the run's
    engine::DataPath::SetDirectory(run.data);
    engine::Screen::SetSize(1080, 1920);
    {
      engine::Scene scene;
      content::GameSceneOptions options;
      content::BuildGameScene(scene, options);
      state.ResumeTiming();
      QelBase::UCenter::SkinThumbnails::BuildAll();
      state.PauseTiming();
      painted = QelBase::UCenter::SkinThumbnails::PaintedCount();
    }
    state.ResumeTiming();
  }
  state.counters["pictures"] = painted;
}
BENCHMARK(BM_SkinPicturesAtStart)->Unit(benchmark::kMillisecond)->Iterations(10);

#endif

}  // namespace

BENCHMARK_MAIN();

// rimeholt-sim: plays whole matches headless through the real scene and state machine, as fast
// as the machine allows, and prints one line per match and a summary.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/InitBeforeRun.h"
#include "content/GameScene.h"
#include "debug/Autoplay.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Version.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/ReadFailures.h"
#include "engine/platform/SaveFailures.h"
#include "tools/sim/Careers.h"
#include "tools/sim/MatchRecorder.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/VerifyReplay.h"

namespace {

int Run(const sim::SimOptions& options, sim::CareerTotals& totals) {
  std::filesystem::path scratch;
  if (options.dataDir.empty()) {
    // Without a data directory the run must not touch the player's own career.
    std::string pattern = (std::filesystem::temp_directory_path() / "rimeholt-sim-XXXXXX").string();
    scratch = ::mkdtemp(pattern.data());
    engine::DataPath::SetDirectory(scratch);
  } else {
    engine::DataPath::SetDirectory(options.dataDir);
  }
  // One writer per career: a second program on it would save over this one's games.
  // A lock that cannot be taken for any reason guards nothing: the run does not start.
  std::string lockError;
  auto lock = engine::DataDirLock::Acquire(engine::DataPath::Persistent(), &lockError);
  if (!lock) {
    std::fprintf(stderr, "rimeholt-sim: %s\n", lockError.c_str());
    return engine::DataDirLock::kInUseExitStatus;
  }
  // Only failures reach the terminal; the game's information lines would drown the results.
  engine::Log::AddSink([](const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Error) std::fprintf(stderr, "[error] %s\n", e.text.c_str());
  });
  // The game carries on past a failed save; a run that lost some must not look like one that
  // kept them all. Every failed write is named as it happens.
  std::vector<std::string> failedFiles;
  engine::SaveFailures::Listen([&failedFiles](const engine::SaveFailures::Failure& f) {
    if (std::find(failedFiles.begin(), failedFiles.end(), f.what) == failedFiles.end()) failedFiles.push_back(f.what);
    std::fprintf(stderr, "rimeholt-sim: save failed: %s: %s\n", f.what.c_str(), f.error.c_str());
  });

  // A file of the career that is there but cannot be read leaves the run on defaults: its
  // matches would not be the career's, so the run stops at once (the file itself is kept as it
  // is, and nothing saves over it).
  bool unreadable = false;
  engine::ReadFailures::Listen([&unreadable](const engine::ReadFailures::Failure& f) {
    unreadable = true;
    std::fprintf(stderr, "rimeholt-sim: cannot read: %s: %s\n", f.what.c_str(), f.error.c_str());
  });

  engine::AdsSdk::SetBehaviour(options.ads);
  QelBase::InitBeforeRun::InitializeBeforeSceneLoad();
  engine::Scene scene;
  content::GameSceneOptions sceneOptions;
  sceneOptions.seed = options.seed;
  sceneOptions.rivals = options.rivals;
  if (options.breakField) sceneOptions.breakField = *options.breakField;
  content::BuildGameScene(scene, sceneOptions);
  // The player's fighter plays like a bot, so that it can win, lose and be placed.
  sim::MatchRecorder& recorder = sim::MatchRecorder::Attach(debug::StartAutoplay(options.player), options);

  // One physics step per frame: the fewest frames for the same simulated time.
  engine::ManualClock clock(engine::Time::kFixedDeltaTime);
  const auto wallStart = std::chrono::steady_clock::now();
  while (!recorder.Finished() && !unreadable) scene.RunFrame(clock.NextFrame());
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  engine::PlayerPrefs::Save();
  // The saves that failed get one more try. The summary counts what is still not on disk, the
  // files the career has lost: a save that failed once and went through later lost nothing.
  engine::SaveFailures::RetryPending();
  const std::vector<std::string> unsaved = engine::SaveFailures::Unsaved();
  for (const std::string& what : failedFiles) {
    if (std::find(unsaved.begin(), unsaved.end(), what) == unsaved.end()) {
      std::fprintf(stderr, "rimeholt-sim: saved on a later try: %s\n", what.c_str());
    }
  }
  for (const std::string& what : unsaved) std::fprintf(stderr, "rimeholt-sim: not saved: %s\n", what.c_str());
  const int failedSaves = static_cast<int>(unsaved.size());
  if (unreadable) {
    std::fprintf(stderr, "rimeholt-sim: stopped: the career could not be read whole; the files named are left as they are\n");
  } else {
    recorder.PrintSummary(engine::Time::time(), wall, failedSaves);
  }
  totals = {options.matches, failedSaves, engine::Time::time()};
  if (!scratch.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }
  return failedSaves > 0 || unreadable ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  sim::SimOptions options;
  std::string error = sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options);
  if (!error.empty()) {
    std::fprintf(stderr, "rimeholt-sim: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(sim::SimUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("rimeholt-sim %s\n", engine::kVersion);
    return 0;
  }
  if (!options.verifyReplay.empty()) return sim::VerifyReplay(options);
  if (options.merge) return sim::MergeCareers(options);
  if (options.careers > 1 || options.shard) return sim::RunCareers(options, Run);
  sim::CareerTotals totals;
  return Run(options, totals);
}

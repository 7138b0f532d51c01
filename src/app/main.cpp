#if RIMEHOLT_DESKTOP
#include <dlfcn.h>
#endif

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameStats.h"
#include "app/Options.h"
#include "app/WindowFront.h"  // IWYU pragma: keep (the module's entry)
#include "content/InitBeforeRun.h"
#include "content/GameScene.h"
#include "content/UiPreviews.h"
#include "debug/Autoplay.h"
#include "debug/ReplayPlayback.h"
#include "engine/audio/FileRender.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Version.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Audio.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/ReadFailures.h"
#include "engine/platform/SaveFailures.h"
#include "engine/platform/Screen.h"
#include "match/GameStateController.h"

namespace {

// Exit status for a replay that cannot be watched (damaged, cut short, another format or game
// version), as the simulator's check gives.
constexpr int kReplayUnplayable = 4;

void PrintLogLines() {
  engine::Log::AddSink([](const engine::LogEntry& e) {
    std::printf("[%s] %s\n", engine::ToString(e.level), e.text.c_str());
    std::fflush(stdout);
  });
}

void PrintStateStarts() {
  for (GameStateController::State* state : GameStateController::AllStates()) {
    state->OnStart().SubscribeForever([state] {
      std::printf("state %s\n", state->Name().c_str());
      std::fflush(stdout);
    });
  }
}

#if RIMEHOLT_DESKTOP && defined(__EMSCRIPTEN__)
// A page opens no modules: the window front is linked in.
int RunWindowFront(const app::Options& options) { return rimeholt_run_window(options); }
#elif RIMEHOLT_DESKTOP
// The window front lives in a module of its own, beside the program in a build and under the
// library directory once installed; it is opened only here, so a headless run never loads SDL,
// OpenGL ES or anything they bring.
int RunWindowFront(const app::Options& options) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::fprintf(stderr, "rimeholt: cannot find where the game is: %s\n", error.message().c_str());
    return 1;
  }
  const std::filesystem::path places[] = {program.parent_path() / RIMEHOLT_WINDOW_FRONT,
                                          program.parent_path() / RIMEHOLT_BIN_TO_WINDOW / RIMEHOLT_WINDOW_FRONT};
  for (const std::filesystem::path& place : places) {
    if (!std::filesystem::exists(place, error)) continue;
    // Kept open to the end: SDL and the drivers register what they undo at exit.
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      std::fprintf(stderr, "rimeholt: cannot open the window front: %s\n", dlerror());
      return 1;
    }
    auto* run = reinterpret_cast<decltype(&rimeholt_run_window)>(dlsym(module, "rimeholt_run_window"));
    if (!run) {
      std::fprintf(stderr, "rimeholt: %s is no window front: %s\n", place.c_str(), dlerror());
      return 1;
    }
    return run(options);
  }
  std::fprintf(stderr, "rimeholt: the window front %s is not installed beside the game; use --headless (see --help)\n",
               RIMEHOLT_WINDOW_FRONT);
  return 1;
}
#endif

// A replay watched without a window: played to its end, as fast as it goes, and set against
// the file as it plays. 0 when it played as recorded, 1 when it did not.
int WatchHeadless(engine::Scene& scene, const std::string& file) {
  const QelBase::Replay::MatchReplay replay = debug::ReplayPlayback::Load(file, {});
  content::BuildGameScene(scene, content::ReplaySceneOptions(replay));
  debug::ReplayPlayback& playback = debug::ReplayPlayback::Attach(replay);
  if (!playback.RunToEnd(scene)) {
    std::fprintf(stderr, "rimeholt: %s: the replayed game never reached the match's countdown\n", file.c_str());
    return 1;
  }
  if (const auto& diff = playback.difference()) {
    std::printf("replay %s differs from frame %d: %s\n", file.c_str(), diff->frame, diff->what.c_str());
    return 1;
  }
  std::printf("replay %s played as recorded: place %d, %d kills, %.2f s\n", file.c_str(), playback.outcome().place,
              playback.outcome().kills, replay.Seconds());
  return 0;
}

int RunHeadless(const app::Options& options) {
  QelBase::InitBeforeRun::InitializeBeforeSceneLoad();
  // The game ends with the run: its objects' end callbacks run, their memory is left to the
  // process's end (see Scene::EndAtExit). Declared first, so it ends last, as a local would.
  struct EndsAtExit {
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    ~EndsAtExit() { engine::Scene::EndAtExit(std::move(scene)); }
  } ending;
  engine::Scene& scene = *ending.scene;
  std::unique_ptr<app::FrameStats> stats;
  if (options.stats) {
    stats = std::make_unique<app::FrameStats>(stdout);
    stats->Attach(scene);
  }
  engine::Input::Install(scene);
  // Attached before the scene is built, so that nothing the game asks for is missed.
  std::unique_ptr<engine::audio::FileRender> sound;
  if (!options.audioOut.empty()) sound = std::make_unique<engine::audio::FileRender>(engine::audio::DefaultSoundBankDirectory());
  if (options.safeArea) {
    engine::Screen::SetSafeArea(options.safeArea->Inside(engine::Screen::width(), engine::Screen::height()));
  }
  if (!options.replay.empty()) return WatchHeadless(scene, options.replay);
  if (options.uiPreview.empty()) {
    content::BuildGameScene(scene, {options.seed});
    if (options.autoplay) debug::StartAutoplay();
  } else {
    content::BuildUiPreview(scene, options.uiPreview);
  }
  engine::ManualClock clock;
  for (long long frame = 0;; ++frame) {
    if (options.frames && frame >= *options.frames) break;
    if (options.seconds && engine::Time::time() + 1e-9 >= *options.seconds) break;
    if (stats) stats->BeginFrame();
    scene.RunFrame(clock.NextFrame());
    if (sound) sound->EndFrame();
    if (stats) {
      stats->EndLogic();
      stats->EndFrame(0);
    }
    if (engine::Input::quitRequested()) break;
  }
  if (stats) stats->PrintSummary();
  std::string error;
  if (sound) {
    std::string heard;
    int total = 0;
    for (const auto& [name, count] : sound->mixer().started()) {
      heard += " " + name + " x" + std::to_string(count);
      total += count;
    }
    engine::Log::Info("Sound: " + std::to_string(total) + " plays of " + std::to_string(sound->mixer().started().size()) +
                      " sounds:" + heard);
  }
  if (sound && !sound->Write(options.audioOut, &error)) {
    std::fprintf(stderr, "rimeholt: cannot write the sound '%s': %s\n", options.audioOut.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "rimeholt: %s (see --help)\n", parsed.error.c_str());
    return 2;
  }
  app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("rimeholt %s\n", engine::kVersion);
    return 0;
  }
  // A replay is read where the player keeps it, and its match is played on a career of its own
  // that goes when the program ends: nothing watching does is saved, and the player's data
  // directory is not even locked.
  std::filesystem::path scratch;
  if (!options.replay.empty()) {
    std::filesystem::path file;
    try {
      const std::filesystem::path dataDir =
          options.dataDir.empty() ? engine::DataPath::PlatformDefault() : std::filesystem::path(options.dataDir);
      debug::ReplayPlayback::Load(options.replay, dataDir, &file);
    } catch (const QelBase::Replay::ReplayFileError& e) {
      std::fprintf(stderr, "rimeholt: %s: %s\n", file.empty() ? options.replay.c_str() : file.string().c_str(), e.what());
      return kReplayUnplayable;
    }
    options.replay = std::filesystem::absolute(file).string();
    std::string pattern = (std::filesystem::temp_directory_path() / "rimeholt-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::fprintf(stderr, "rimeholt: cannot make a scratch directory to watch the replay in\n");
      return 1;
    }
    scratch = pattern;
    engine::DataPath::SetDirectory(scratch);
  } else if (!options.dataDir.empty()) {
    engine::DataPath::SetDirectory(options.dataDir);
  }
  if (!options.language.empty()) engine::DeviceLanguage::Set(options.language);
  engine::AdsSdk::SetBehaviour(options.ads);
  engine::Audio::SetMuted(options.mute);
  if (options.verbose) {
    PrintLogLines();
    PrintStateStarts();
  }
  // One writer per data directory: a simulator or a second game on it would save over this
  // one's progress. A lock that cannot be taken for any reason guards nothing, so the game does
  // not start without it.
  std::string lockError;
  auto lock = engine::DataDirLock::Acquire(engine::DataPath::Persistent(), &lockError);
  if (!lock) {
    std::fprintf(stderr, "rimeholt: %s\n", lockError.c_str());
    return engine::DataDirLock::kInUseExitStatus;
  }
  // A file of the player's data that cannot be read is said at once, whatever the log shows;
  // the window also shows a notice.
  engine::ReadFailures::Listen([](const engine::ReadFailures::Failure& f) {
    std::fprintf(stderr, "rimeholt: cannot read: %s: %s; it is left as it is and not saved over\n", f.what.c_str(),
                 f.error.c_str());
  });
  int exitCode = 0;
  if (options.headless) {
    exitCode = RunHeadless(options);
  } else {
#if RIMEHOLT_DESKTOP
    exitCode = RunWindowFront(options);
#else
    std::fputs("rimeholt: this build has no window; use --headless (see --help)\n", stderr);
    return 2;
#endif
  }
  // Stored preferences live in memory until flushed; nothing set during the run is lost. Saves
  // that failed during the run get one last try; what still cannot be written is named.
  engine::PlayerPrefs::Save();
  engine::SaveFailures::RetryPending();
  // A run that lost some of the player's progress must not end as one that kept it all.
  for (const std::string& what : engine::SaveFailures::Unsaved()) {
    std::fprintf(stderr, "rimeholt: not saved: %s\n", what.c_str());
    if (exitCode == 0) exitCode = 1;
  }
  if (!scratch.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }
  return exitCode;
}

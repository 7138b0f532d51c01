/*
 * Replays one recorded match headless and turns the comparison into a printed verdict and an exit
 * status: 0 when it plays the same, 1 when it differs or never begins, 4 when the file cannot be
 * loaded. The replay is loaded first, so a bad file ends the run before a scratch directory or
 * scene exists. After that the order matters: the data directory is switched before the game
 * initialises, and playback is attached to the built scene before it runs to the end.
 */
#include "tools/sim/VerifyReplay.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "base/replay/MatchReplay.h"
#include "content/GameScene.h"
#include "content/InitBeforeRun.h"
#include "debug/ReplayPlayback.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataPath.h"

namespace sim {

namespace {
constexpr int kUnplayable = 4;
}

int VerifyReplay(const SimOptions& options) {
  using namespace QelBase::Replay;
  MatchReplay replay;
  std::filesystem::path file;
  try {
    // "last" is looked up without making the data directory: checking writes nothing there.
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::DataPath::PlatformDefault() : std::filesystem::path(options.dataDir);
    // The resolved path comes back through `file`; the handler below names the option's text
    // instead when no path was set before the failure.
    replay = debug::ReplayPlayback::Load(options.verifyReplay, dataDir, &file);
  } catch (const ReplayFileError& e) {
    std::fprintf(stderr, "rimeholt-sim: %s: %s\n", file.empty() ? options.verifyReplay.c_str() : file.string().c_str(), e.what());
    return kUnplayable;
  }

  // The match is played on a career of its own, which goes when the check is over.
  std::string pattern = (std::filesystem::temp_directory_path() / "rimeholt-verify-XXXXXX").string();
  // mkdtemp writes the unique name over the X's, so the pattern has to be a writable string.
  const std::filesystem::path scratch = ::mkdtemp(pattern.data());
  engine::DataPath::SetDirectory(scratch);
  engine::Log::AddSink([](const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Error) std::fprintf(stderr, "[error] %s\n", e.text.c_str());
  });
  QelBase::InitBeforeRun::InitializeBeforeSceneLoad();
  int status = 0;
  {
    // The inner block ends the scene's life before its data directory is removed.
    engine::Scene scene;
    content::BuildGameScene(scene, content::ReplaySceneOptions(replay));
    debug::ReplayPlayback& playback = debug::ReplayPlayback::Attach(replay);
    const auto wallStart = std::chrono::steady_clock::now();
    const bool began = playback.RunToEnd(scene);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double seconds = replay.Seconds();
    // A 90 s match played in 0.5 s gives 180; a wall time of zero gives 0 instead of a division by
    // zero.
    const double speed = wall > 0 ? seconds / wall : 0;
    const auto& diff = playback.difference();
    if (!began) {
      std::fprintf(stderr, "rimeholt-sim: %s: the replayed game never reached the match's countdown\n", file.string().c_str());
      status = 1;
    } else if (diff) {
      status = 1;
    }
    const QelBase::Replay::Outcome& o = playback.outcome();
    if (options.json) {
      nlohmann::ordered_json line;
      line["replay"] = file.string();
      // Taken from the status, so a match that never began counts as not identical even with no
      // difference to name.
      line["identical"] = status == 0;
      if (diff) line["firstDifferentFrame"] = diff->frame, line["difference"] = diff->what;
      line["frames"] = replay.frames.size();
      line["seconds"] = std::round(seconds * 100) / 100;
      line["place"] = o.place;
      line["kills"] = o.kills;
      line["eliminations"] = o.eliminations;
      line["wallSeconds"] = std::round(wall * 1000) / 1000;
      line["speed"] = std::round(speed * 10) / 10;
      std::printf("%s\n", line.dump().c_str());
    } else if (began && !diff) {
      std::printf("replay %s plays as recorded: place %d, %d kills, %zu eliminations, %zu frames (%.2f s) in %.3f s, %.1fx real time\n",
                  file.string().c_str(), o.place, o.kills, o.eliminations.size(), replay.frames.size(), seconds, wall, speed);
    } else if (diff) {
      std::printf("replay %s differs from frame %d (%.2f s into the match): %s\n", file.string().c_str(), diff->frame,
                  replay.SecondsTo(diff->frame), diff->what.c_str());
    }
  }
  // With an error code passed in, a failed removal does not throw and the verdict's status stands.
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return status;
}

}  // namespace sim

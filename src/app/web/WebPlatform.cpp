// The page's side of the platform: the data directory is on IndexedDB (page.js mounts it at
// /data and loads it before the game starts), and every replaced file is copied there before
// its write counts as done. The copy is asynchronous in the browser; Asyncify suspends the game
// until it is through, so a save that returns true has reached lasting storage.
// The sounds are made in the page instead of downloaded.
#include <emscripten.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/core/Resources.h"
#include "engine/platform/FileIO.h"

namespace {

// 0 once the in-memory files are in IndexedDB, 1 when the copy failed.
EM_ASYNC_JS(int, rimeholt_keep_data, (), {
  return await new Promise((resolve) => {
    FS.syncfs(false, (error) => {
      if (error) console.error('rimeholt: saving to IndexedDB failed: ' + error);
      resolve(error ? 1 : 0);
    });
  });
});

const bool installed = [] {
  engine::FileIO::SetPersistHook([](const std::filesystem::path&) { return rimeholt_keep_data() ? EIO : 0; });
  return true;
}();

// The synthesiser's parameters are some kilobytes, its WAV files megabytes: the page carries the
// parameters and makes the files into the sound bank's folder before the game starts, the same
// samples as the build's (engine/audio/Synth.h). Should that fail, the game is silent, as with a
// missing bank.
const bool soundsMade = [] {
  const auto start = std::chrono::steady_clock::now();
  try {
    engine::audio::WriteSoundBank(engine::Resources::Directory() / "audio" / "sounds.json",
                                  engine::audio::DefaultSoundBankDirectory());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rimeholt: the sounds were not made: %s\n", e.what());
    return false;
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::printf("rimeholt: sounds made in %lld ms\n", static_cast<long long>(ms.count()));
  return true;
}();

}  // namespace

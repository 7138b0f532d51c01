// The page's side of the platform: the data directory is on IndexedDB (page.js mounts it at
// /data and loads it before the game starts), and every replaced file is copied there before
// its write counts as done. The copy is asynchronous in the browser; Asyncify suspends the game
// until it is through, so a save that returns true has reached lasting storage.
#include <emscripten.h>

#include <cerrno>
#include <filesystem>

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

}  // namespace

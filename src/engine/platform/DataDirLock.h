#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The one writer of a data directory. Every program that writes a data directory (the game,
// the simulator) holds this lock, an advisory lock on the file "writer.lock" inside it, for as
// long as it runs; a second program that asks for it is refused and must not start. Programs
// that only read (the save inspector) take no lock. The operating system lets go of the lock
// when its holder ends in any way, a crash or a kill included, so a stale lock file is never in
// the way; the file itself stays.
class DataDirLock {
 public:
  static constexpr std::string_view FileName = "writer.lock";
  // The exit status of a program refused the lock: another one holds it, or it cannot be taken.
  static constexpr int kInUseExitStatus = 3;

  // Takes the lock of `directory` (created with its parents, owner only, if missing). Null and
  // `error` when another program holds it ("... is in use by another program (process N) ...",
  // and `inUse` set) or it cannot be taken for another reason (`inUse` cleared): the directory
  // or the lock file cannot be made or opened, the lock file is a link or not a file, or the
  // system refuses the lock. Either way the program must not write there: without the lock a
  // second writer would go unnoticed. The lock file is never opened through a link and is
  // readable by its owner only. The lock is held until the returned object is destroyed.
  static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& directory, std::string* error = nullptr,
                                              bool* inUse = nullptr);

  // True while this program holds the lock of `directory`: nobody else writes there, so what
  // an interrupted write of an earlier program left behind may be cleared.
  static bool HeldFor(const std::filesystem::path& directory);

  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  const std::filesystem::path& directory() const { return directory_; }

 private:
  DataDirLock(std::filesystem::path directory, int fd) : directory_(std::move(directory)), fd_(fd) {}

  std::filesystem::path directory_;
  int fd_ = -1;
};

}  // namespace engine

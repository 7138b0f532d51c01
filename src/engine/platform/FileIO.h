#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe replacement of small data files (stores, preferences).
class FileIO {
 public:
  // Replaces `path` with `bytes` so that a crash or a full disk at any moment leaves either the
  // old file or the new one, never a mix: the bytes go to a temporary file of their own beside
  // the target (same directory, so the rename cannot cross file systems), which is flushed to
  // disk and renamed over the target; the directory is then flushed so that the rename itself
  // survives a power loss. On failure the old file is untouched, the temporary file is removed
  // and `error` (when given) says what failed. A symbolic link or anything but a regular file
  // where `path` should be is refused rather than replaced.
  static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                              std::string* error = nullptr);

  // Temporary files are "<name>.XXXXXX.tmp" beside the target, six random characters chosen
  // when the file is made, so two writers of one file (two programs, or a program and a stale
  // leftover) never write into the same temporary.
  static constexpr std::string_view TempSuffix = ".tmp";
  // True for the name of a temporary file of a write of `targetName`, or of any target when
  // `targetName` is empty. Older builds used "<name>.tmp"; those count too.
  static bool IsTemporaryName(std::string_view fileName, std::string_view targetName = {});
  // Deletes the temporaries in `directory` (of `targetName` only, when given) that writes which
  // never finished left behind: a program killed between creating and renaming one. Only the
  // one writer of a directory may call this, or it would delete another writer's file in
  // flight. Returns how many were removed.
  static int RemoveLeftoverTemporaries(const std::filesystem::path& directory, std::string_view targetName = {});

  // Renames a file that could not be read to "<name>.damaged-<UTC time>" (for example
  // "QelInitKVS.damaged-20261223T201500Z") beside it, so that nothing written later replaces
  // it and a player or a tool can still recover it. An existing copy of that name is never
  // replaced: "-2", "-3", ... is added. Returns the new path, or nothing (and `error`).
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string* error = nullptr);
  // Like MoveAside, but copies: the file stays where it is. For a file that reads but holds a
  // part that does not, before a write replaces that part.
  static std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& path, std::string* error = nullptr);
  static constexpr std::string_view DamagedInfix = ".damaged-";
  // True for a name that MoveAside gives.
  static bool IsDamagedCopyName(std::string_view fileName);

  // How a whole-file read ended. A file that is there but cannot be read (an I/O error, no
  // permission, a read that stops short, a link or a directory where the file should be) is
  // Failed, which says nothing about its content: its caller must neither take it for damaged
  // nor write over it, as the next start may read it whole.
  enum class ReadStatus { Read, Missing, Failed };
  struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string text;   // the whole file, when Read
    std::string error;  // why not, otherwise
    explicit operator bool() const { return status == ReadStatus::Read; }
  };
  // Reads the regular file `path` whole. A symbolic link there is not followed (Failed).
  static ReadResult Read(const std::filesystem::path& path);
  // The whole content of a regular file, or nothing (and `error`) when it is missing or cannot
  // be read.
  static std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error = nullptr);

  // Makes `directory` and its missing parents readable, writable and searchable by their owner
  // only (0700, whatever the umask), as befits a player's data; directories that are there
  // already are left as they are. False (and `error`) when one cannot be made.
  static bool CreatePrivateDirectories(const std::filesystem::path& directory, std::string* error = nullptr);

  // Benchmarks only: skips the two fsync calls so that a measurement shows the cost of our own
  // work rather than the disk's. Everything else must keep the default (on).
  static void SetSyncToDisk(bool on);
  static bool SyncToDisk();

  // Where files live in memory until copied to lasting storage (a browser's IndexedDB), the
  // front installs the copy: it runs after each replacement and answers 0, or the errno of a
  // copy that failed, which fails the write as a full disk would (the caller keeps the save
  // pending and writes it again). None by default: the files are on a disk.
  using PersistHook = std::function<int(const std::filesystem::path& target)>;
  static void SetPersistHook(PersistHook hook);

  // Tests only: the steps of WriteAtomically at which a fault can be injected. The hook runs
  // just before each step with the temporary and the target; a non-zero result is taken as the
  // errno that the step failed with (ENOSPC for a full disk, EIO, ...), and the step is not
  // done. An empty hook (the default, and after every reset of the run) injects nothing.
  enum class WriteStep { Create, Write, Flush, Rename };
  using FaultHook = std::function<int(WriteStep, const std::filesystem::path& temp, const std::filesystem::path& target)>;
  static void SetFaultHookForTests(FaultHook hook);
  // Tests only: the same for Read, which fails with the hook's errno at the open or at the
  // first read of `path`; at the read, kEndOfFile instead makes the file end there, as a read
  // cut short does.
  static constexpr int kEndOfFile = -1;
  enum class ReadStep { Open, Read };
  using ReadFaultHook = std::function<int(ReadStep, const std::filesystem::path& path)>;
  static void SetReadFaultHookForTests(ReadFaultHook hook);
};

}  // namespace engine

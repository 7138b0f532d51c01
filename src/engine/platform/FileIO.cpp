#include "engine/platform/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/RunState.h"

namespace engine {
namespace {

bool syncToDisk = true;

FileIO::FaultHook& Hook() {
  static FileIO::FaultHook hook;
  return hook;
}

FileIO::ReadFaultHook& ReadHook() {
  static FileIO::ReadFaultHook hook;
  return hook;
}

FileIO::PersistHook& Persist() {
  static FileIO::PersistHook hook;
  return hook;
}

// The errno a test wants `step` to fail with, or 0.
int InjectedFault(FileIO::WriteStep step, const std::filesystem::path& temp, const std::filesystem::path& target) {
  return Hook() ? Hook()(step, temp, target) : 0;
}

constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkstemps

bool IsRandomPart(std::string_view text) {
  if (text.size() != kRandomPart) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string Describe(const std::string& what, const std::filesystem::path& path, int err) {
  return what + " " + path.string() + ": " + std::strerror(err);
}

bool SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

int CloseKeepingErrno(int fd) {
  int saved = errno;
  ::close(fd);
  errno = saved;
  return saved;
}

}  // namespace

bool FileIO::IsTemporaryName(std::string_view fileName, std::string_view targetName) {
  if (!EndsWith(fileName, TempSuffix)) return false;
  if (targetName.empty()) return fileName.size() > TempSuffix.size();
  const std::string_view stem = fileName.substr(0, fileName.size() - TempSuffix.size());
  if (stem == targetName) return true;  // the fixed name of older builds
  return stem.size() == targetName.size() + 1 + kRandomPart && stem.substr(0, targetName.size()) == targetName &&
         stem[targetName.size()] == '.' && IsRandomPart(stem.substr(targetName.size() + 1));
}

int FileIO::RemoveLeftoverTemporaries(const std::filesystem::path& directory, std::string_view targetName) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code fileEc;
    if (!IsTemporaryName(name, targetName) || !it->is_regular_file(fileEc)) continue;
    if (std::filesystem::remove(it->path(), fileEc)) ++removed;
  }
  return removed;
}

bool FileIO::IsDamagedCopyName(std::string_view fileName) {
  const std::size_t at = fileName.rfind(DamagedInfix);
  if (at == std::string_view::npos || at == 0) return false;
  std::string_view stamp = fileName.substr(at + DamagedInfix.size());
  // 20261223T201500Z, then an optional -N
  if (stamp.size() < 16 || stamp[8] != 'T' || stamp[15] != 'Z') return false;
  for (std::size_t i = 0; i < 15; ++i) {
    if (i != 8 && !std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
  }
  stamp.remove_prefix(16);
  if (stamp.empty()) return true;
  if (stamp.size() < 2 || stamp[0] != '-') return false;
  for (char c : stamp.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

namespace {

// "<path>.damaged-<UTC time>", with "-2", "-3", ... when that name is taken: two damaged reads
// of one file in the same second must not lose the first copy.
std::string AsideName(const std::filesystem::path& path) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = path.string() + std::string(FileIO::DamagedInfix) + stamp;
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(aside, ec) || std::filesystem::is_symlink(aside, ec); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  return aside;
}

}  // namespace

std::optional<std::filesystem::path> FileIO::CopyAside(const std::filesystem::path& path, std::string* error) {
  ReadResult file = Read(path);
  if (!file) {
    SetError(error, std::move(file.error));
    return std::nullopt;
  }
  const std::string aside = AsideName(path);
  if (!WriteAtomically(aside, file.text, error)) return std::nullopt;
  return std::filesystem::path(aside);
}

std::optional<std::filesystem::path> FileIO::MoveAside(const std::filesystem::path& path, std::string* error) {
  const std::string aside = AsideName(path);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    SetError(error, Describe("cannot move aside", path, errno));
    return std::nullopt;
  }
  return std::filesystem::path(aside);
}

bool FileIO::CreatePrivateDirectories(const std::filesystem::path& directory, std::string* error) {
  std::filesystem::path built;
  for (const auto& part : directory) {
    built /= part;
    struct stat info {};
    if (::stat(built.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return SetError(error, built.string() + ": not a directory");
      continue;
    }
    if (errno != ENOENT) return SetError(error, Describe("cannot look at", built, errno));
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return SetError(error, Describe("cannot create", built, errno));
    // The umask may have taken the owner's own bits away; what mkdir made is ours to set.
    if (::chmod(built.c_str(), 0700) != 0) return SetError(error, Describe("cannot set the mode of", built, errno));
  }
  return true;
}

bool FileIO::WriteAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  // The rename would replace a link rather than write through it, but a link there was planted:
  // the file it stands for is not ours to replace either.
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    return SetError(error, path.string() +
                               (S_ISLNK(existing.st_mode) ? ": a symbolic link where a file should be; it is not replaced"
                                                          : ": not a regular file; it is not replaced"));
  }
  std::string pattern = path.string() + ".XXXXXX" + std::string(TempSuffix);
  int fd = -1;
  if (int fault = InjectedFault(WriteStep::Create, {}, path)) {
    errno = fault;
  } else {
    fd = ::mkostemps(pattern.data(), static_cast<int>(TempSuffix.size()), O_CLOEXEC);
  }
  if (fd < 0) return SetError(error, Describe("cannot create", pattern, errno));
  const std::filesystem::path temp = pattern;
  // mkstemp makes the file readable and writable by its owner only, as befits a player's data,
  // and it stays so once renamed. It creates exclusively, which never follows a link.

  auto fail = [&](const char* what) {
    int err = CloseKeepingErrno(fd);
    ::unlink(temp.c_str());
    return SetError(error, Describe(what, temp, err));
  };
  auto faulted = [&](WriteStep step) {
    int fault = InjectedFault(step, temp, path);
    if (fault) errno = fault;
    return fault != 0;
  };
  if (faulted(WriteStep::Write) || !WriteAll(fd, bytes)) return fail("cannot write");
  // A full disk may only show up when the data is flushed, so the flush decides success.
  if (syncToDisk && (faulted(WriteStep::Flush) || ::fsync(fd) != 0)) return fail("cannot flush");
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return SetError(error, Describe("cannot close", temp, err));
  }
  if (faulted(WriteStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return SetError(error, Describe("cannot replace", path, err));
  }
  if (syncToDisk) {
    std::filesystem::path directory = path.parent_path();
    if (directory.empty()) directory = ".";
    int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is in place; a directory that cannot be flushed only weakens durability
    // across a power loss, so it does not turn the write into a failure.
    if (dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
  }
  if (Persist()) {
    if (int err = Persist()(path)) return SetError(error, Describe("cannot keep", path, err));
  }
  return true;
}

FileIO::ReadResult FileIO::Read(const std::filesystem::path& path) {
  ReadResult result;
  auto failed = [&](std::string text) {
    result.status = ReadStatus::Failed;
    result.error = std::move(text);
    return std::move(result);
  };
  int fd = -1;
  if (int fault = ReadHook() ? ReadHook()(ReadStep::Open, path) : 0) {
    errno = fault;
  } else {
    // Not through a link: a link planted where a data file belongs would make us read (and a
    // later save replace) whatever it points at. Non-blocking, so that a FIFO there cannot
    // hang the program; a regular file ignores the flag.
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  }
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) {
      result.status = ReadStatus::Missing;
      result.error = path.string() + ": no such file";
      return result;
    }
    if (err == ELOOP) return failed(path.string() + ": a symbolic link where a file should be; it is not followed");
    return failed(Describe("cannot open", path, err));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failed(Describe("cannot read", path, errno));
  if (!S_ISREG(info.st_mode)) return failed(path.string() + ": not a regular file");
  const auto expected = static_cast<std::size_t>(info.st_size);
  result.text.resize(expected);
  std::size_t got = 0;
  bool first = true;
  for (;;) {
    if (got == result.text.size()) result.text.resize(got + 4096);  // the file grew, or was empty
    ssize_t n;
    if (int fault = first && ReadHook() ? ReadHook()(ReadStep::Read, path) : 0) {
      errno = fault;
      n = fault == kEndOfFile ? 0 : -1;
    } else {
      n = ::read(fd, result.text.data() + got, result.text.size() - got);
    }
    first = false;
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(Describe("cannot read", path, errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Fewer bytes than the file holds: what came back is a piece, not the file.
  if (got < expected) {
    return failed("cannot read " + path.string() + ": the read stopped after " + std::to_string(got) + " of " +
                  std::to_string(expected) + " bytes");
  }
  result.text.resize(got);
  result.status = ReadStatus::Read;
  return result;
}

std::optional<std::string> FileIO::ReadAll(const std::filesystem::path& path, std::string* error) {
  ReadResult result = Read(path);
  if (!result) {
    SetError(error, std::move(result.error));
    return std::nullopt;
  }
  return std::move(result.text);
}

void FileIO::SetSyncToDisk(bool on) { syncToDisk = on; }

void FileIO::SetPersistHook(PersistHook hook) { Persist() = std::move(hook); }

void FileIO::SetFaultHookForTests(FaultHook hook) {
  // A test that forgets to take its hook away must not break the next one.
  if (hook) RunState::OnReset([] { Hook() = nullptr; });
  Hook() = std::move(hook);
}

void FileIO::SetReadFaultHookForTests(ReadFaultHook hook) {
  if (hook) RunState::OnReset([] { ReadHook() = nullptr; });
  ReadHook() = std::move(hook);
}

bool FileIO::SyncToDisk() { return syncToDisk; }

}  // namespace engine

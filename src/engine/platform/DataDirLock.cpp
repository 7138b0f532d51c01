#include "engine/platform/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/platform/FileIO.h"

namespace engine {
namespace {

// The directories this program holds, by identity rather than spelling ("d", "./d", a link).
std::vector<std::filesystem::path>& Held() {
  static std::vector<std::filesystem::path> held;
  return held;
}

std::filesystem::path Canonical(const std::filesystem::path& directory) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(directory, ec);
  return ec ? std::filesystem::absolute(directory, ec) : canonical;
}

// The holder writes its process id into the lock file, for the refusal of the next program.
std::string HolderOf(int fd) {
  char text[32] = {};
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string pid(text, static_cast<std::size_t>(n));
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  for (char c : pid) {
    if (c < '0' || c > '9') return {};
  }
  return pid;
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& directory, std::string* error,
                                                  bool* inUse) {
  if (inUse) *inUse = false;
  auto fail = [&](std::string text) -> std::unique_ptr<DataDirLock> {
    if (error) *error = std::move(text);
    return nullptr;
  };
  std::string dirError;
  if (!FileIO::CreatePrivateDirectories(directory, &dirError)) return fail("cannot make the data directory: " + dirError);
  const std::filesystem::path file = directory / FileName;
  // Never through a link: opening one planted here would truncate whatever file it points at.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP) return fail("the lock file " + file.string() + " is a symbolic link; it is not followed");
    return fail("cannot open the lock file " + file.string() + ": " + std::strerror(err));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail("the lock file " + file.string() + " is not a regular file");
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int err = errno;
    const std::string holder = err == EWOULDBLOCK ? HolderOf(fd) : std::string();
    ::close(fd);
    if (err != EWOULDBLOCK) return fail("cannot lock " + file.string() + ": " + std::strerror(err));
    if (inUse) *inUse = true;
    return fail("the data directory " + directory.string() + " is in use by another program" +
                (holder.empty() ? std::string() : " (process " + holder + ")") +
                "; only one program may write it at a time");
  }
  // Older builds made the file readable by everyone; it only ever needs its owner.
  if ((info.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
  // Only a help for the message above: a full disk that keeps the id out harms nothing.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  Held().push_back(Canonical(directory));
  return std::unique_ptr<DataDirLock>(new DataDirLock(directory, fd));
}

bool DataDirLock::HeldFor(const std::filesystem::path& directory) {
  if (Held().empty()) return false;
  const std::filesystem::path canonical = Canonical(directory);
  for (const auto& held : Held()) {
    if (held == canonical) return true;
  }
  return false;
}

DataDirLock::~DataDirLock() {
  const std::filesystem::path canonical = Canonical(directory_);
  auto& held = Held();
  for (auto it = held.begin(); it != held.end(); ++it) {
    if (*it == canonical) {
      held.erase(it);
      break;
    }
  }
  ::close(fd_);
}

}  // namespace engine

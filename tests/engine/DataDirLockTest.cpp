#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/platform/DataDirLock.h"

namespace {

using engine::DataDirLock;

class DataDirLockTest : public ::testing::Test {
 protected:
  DataDirLockTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rimeholt-lock-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  ~DataDirLockTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
};

// Another process holds the directory: this one is refused with a message that names the
// directory and the holder, and gets the lock once the holder has ended.
TEST_F(DataDirLockTest, ASecondProgramIsRefusedUntilTheFirstEnds) {
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    auto lock = DataDirLock::Acquire(dir_);
    const char answer = lock ? 'y' : 'n';
    [[maybe_unused]] ssize_t w = ::write(ready[1], &answer, 1);
    char byte;
    [[maybe_unused]] ssize_t r = ::read(release[0], &byte, 1);  // until the parent closes its end
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');

  std::string error;
  bool inUse = false;
  EXPECT_EQ(DataDirLock::Acquire(dir_, &error, &inUse), nullptr);
  EXPECT_TRUE(inUse);
  EXPECT_NE(error.find("the data directory " + dir_.string() + " is in use by another program"), std::string::npos)
      << error;
  EXPECT_NE(error.find("(process " + std::to_string(holder) + ")"), std::string::npos) << error;
  EXPECT_FALSE(DataDirLock::HeldFor(dir_));

  ::close(release[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  ::close(ready[0]);
  auto lock = DataDirLock::Acquire(dir_, &error);
  ASSERT_NE(lock, nullptr) << "the lock goes with the process that held it: " << error;
  EXPECT_TRUE(DataDirLock::HeldFor(dir_));
  EXPECT_TRUE(DataDirLock::HeldFor(dir_ / "." / "")) << "the same directory by another spelling";
  EXPECT_TRUE(std::filesystem::exists(dir_ / DataDirLock::FileName));
}

// Within one program a directory has one holder too, and letting go frees it.
TEST_F(DataDirLockTest, OneHolderPerDirectoryInOneProgram) {
  auto first = DataDirLock::Acquire(dir_);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(DataDirLock::Acquire(dir_), nullptr);
  auto other = DataDirLock::Acquire(dir_ / "nested");
  EXPECT_NE(other, nullptr) << "made if missing, and a directory of its own";
  first.reset();
  EXPECT_FALSE(DataDirLock::HeldFor(dir_));
  EXPECT_NE(DataDirLock::Acquire(dir_), nullptr);
}

// A lock that cannot be taken for any reason but another holder is refused too, for the same
// reason: a program that went on without it could write beside a second one unnoticed. A link
// where the lock file belongs is never followed, so the file it names is neither made nor
// truncated.
TEST_F(DataDirLockTest, ALockFileThatCannotBeTakenIsRefusedAndNoLinkIsFollowed) {
  const std::filesystem::path lockFile = dir_ / DataDirLock::FileName;
  const std::filesystem::path target = dir_ / "player-file";
  struct Case {
    const char* what;
    std::function<void()> plant;
    const char* reason;
  };
  const Case cases[] = {
      {"a directory there", [&] { std::filesystem::create_directory(lockFile); }, "cannot open the lock file"},
      {"a link to a file", [&] {
         std::ofstream(target) << "the player's own text";
         std::filesystem::create_symlink(target, lockFile);
       }, "is a symbolic link"},
      {"a link to nothing", [&] { std::filesystem::create_symlink(target, lockFile); }, "is a symbolic link"},
      {"a pipe there", [&] { ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0); }, "is not a regular file"},
      {"a file where the directory should be", [&] { std::ofstream(dir_ / "file") << "x"; }, "not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(lockFile);
    std::filesystem::remove(target);
    c.plant();
    const bool fileCase = std::string(c.what).find("directory should be") != std::string::npos;
    std::string error;
    bool inUse = true;
    EXPECT_EQ(DataDirLock::Acquire(fileCase ? dir_ / "file" / "data" : dir_, &error, &inUse), nullptr);
    EXPECT_FALSE(inUse);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(DataDirLock::HeldFor(dir_));
    if (std::string(c.what) == "a link to a file") {
      std::ifstream in(target);
      std::string text;
      std::getline(in, text);
      EXPECT_EQ(text, "the player's own text");
    } else {
      EXPECT_FALSE(std::filesystem::exists(target)) << "nothing made through the link";
    }
  }
}

// The data directory and the parents it needs are the owner's alone, as is the lock file,
// whatever the umask would have made of them.
TEST_F(DataDirLockTest, TheDataDirectoryAndTheLockAreTheOwnersOnly) {
  using std::filesystem::perms;
  const std::filesystem::path data = dir_ / "share" / "Rimeholt" / "Rimeholt";
  for (mode_t mask : {mode_t{022}, mode_t{0777}, mode_t{0}}) {
    SCOPED_TRACE(mask);
    std::filesystem::remove_all(dir_ / "share");
    const mode_t old = ::umask(mask);
    auto lock = DataDirLock::Acquire(data);
    ::umask(old);
    ASSERT_NE(lock, nullptr);
    for (const auto& d : {dir_ / "share", dir_ / "share" / "Rimeholt", data}) {
      EXPECT_EQ(std::filesystem::status(d).permissions(), perms::owner_all) << d;
    }
    EXPECT_EQ(std::filesystem::status(data / DataDirLock::FileName).permissions(),
              perms::owner_read | perms::owner_write);
  }
}

}  // namespace

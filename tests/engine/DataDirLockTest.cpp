#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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

}  // namespace

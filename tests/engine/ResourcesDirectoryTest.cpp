/*
 * Builds a throwaway directory tree and checks which resources directory
 * engine::Resources::FindDirectory picks for a program's directory and a colon-separated list of
 * data directories. Directories meant to be found by their contents get a Localization.csv, and
 * the list is passed as an argument, so the real environment plays no part.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"

namespace {

namespace fs = std::filesystem;

// A build tree and an installed prefix side by side: which resources a program finds depends
// on where it runs from and on $XDG_DATA_DIRS.
TEST(ResourcesDirectory, BesideTheProgramThenItsPrefixThenTheDataDirs) {
  // mkdtemp overwrites the X's in place, hence the mutable string, and makes a directory no other
  // run shares.
  std::string pattern = (fs::temp_directory_path() / "rimeholt_resources_dir_XXXXXX").string();
  const fs::path root = ::mkdtemp(pattern.data());
  auto holdTable = [](const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "Localization.csv") << "key,en\n";
  };
  const fs::path build = root / "build", prefixBin = root / "usr" / "bin", loneBin = root / "elsewhere" / "bin";
  fs::create_directories(build);
  fs::create_directories(prefixBin);
  fs::create_directories(loneBin);
  holdTable(build / "resources");
  holdTable(root / "usr" / "share" / "rimeholt");
  holdTable(root / "opt" / "share" / "rimeholt");
  fs::create_directories(root / "empty" / "share" / "rimeholt");  // no table: not taken

  const std::string optShare = (root / "opt" / "share").string();
  const std::string emptyShare = (root / "empty" / "share").string();
  // In the third case the list is "share", emptyShare, optShare: the relative entry and the one
  // whose rimeholt directory has no table are both passed over, so opt is expected.
  struct Case {
    const char* what;
    fs::path program;
    std::string dataDirs;
    fs::path expected;
  } cases[] = {
      {"a build tree keeps its own copy", build, optShare, build / "resources"},
      {"an installed program its prefix's", prefixBin, optShare, root / "usr" / "share" / "rimeholt"},
      {"else the first data dir that holds them", loneBin, "share:" + emptyShare + ":" + optShare,
       root / "opt" / "share" / "rimeholt"},
      {"none anywhere: beside the program", loneBin, emptyShare, loneBin / "resources"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(engine::Resources::FindDirectory(c.program, c.dataDirs.c_str()), c.expected);
  }
  fs::remove_all(root);
}

}  // namespace

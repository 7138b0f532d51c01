#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/datastore/DSLogLevel.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/NumberCulture.h"

namespace testing_support {

// Each test gets its own empty data directory and a fresh run: the stores, the preferences and
// the ciphers of the previous test are gone, the number culture is English and the store log
// level is the game's.
class DataStoreFixture : public ::testing::Test {
 protected:
  DataStoreFixture() {
    engine::RunState::Reset();
    std::string pattern = (std::filesystem::temp_directory_path() / "rimeholt-persist-XXXXXX").string();
    dataDir_ = ::mkdtemp(pattern.data());
    engine::DataPath::SetDirectory(dataDir_);
    engine::NumberCulture::SetLanguage("en");
    QelBase::DataStore::DSLogLevel::LogLevel = QelBase::DataStore::LogLevel::Info;
  }
  ~DataStoreFixture() override {
    engine::RunState::Reset();
    engine::DataPath::SetDirectory({});
    QelBase::DataStore::DSLogLevel::LogLevel = QelBase::DataStore::LogLevel::Info;
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  // Ends this run and starts the next one on the same data directory, as a restart would.
  void Restart() {
    engine::RunState::Reset();
    engine::NumberCulture::SetLanguage("en");
  }

  const std::filesystem::path& DataDir() const { return dataDir_; }
  std::filesystem::path StoreDir() const { return dataDir_ / "ObjDataStore"; }
  std::filesystem::path StoreFile(const std::string& name) const { return StoreDir() / name; }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // True when some captured line holds `part` (Contains wants the whole line).
  static bool LogMentions(const engine::LogCapture& log, std::string_view part) {
    for (const auto& entry : log.Entries()) {
      if (entry.text.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // The temporaries of unfinished writes in `directory`, by name.
  static std::vector<std::string> TemporariesIn(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (engine::FileIO::IsTemporaryName(name)) names.push_back(std::move(name));
    }
    return names;
  }
  // The copies of damaged files that reading moved aside in `directory`, sorted by name.
  static std::vector<std::filesystem::path> DamagedCopiesIn(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> copies;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
      if (engine::FileIO::IsDamagedCopyName(it->path().filename().string())) copies.push_back(it->path());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
  }
  static void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

 private:
  std::filesystem::path dataDir_;
};

}  // namespace testing_support

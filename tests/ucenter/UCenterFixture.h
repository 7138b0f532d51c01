#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "engine/platform/SystemClock.h"
#include "support/SceneFixture.h"

namespace ucenter_tests {

// A fresh run over an empty data directory with the calendar clock set; Restart() begins the
// next run over the same directory (the clock keeps its time). Settings() packages a settings
// object of the test's own in place of the shipped one for the rest of the test.
class UCenterFixture : public testing_support::SceneFixture {
 protected:
  UCenterFixture() : shipped_(engine::Resources::Directory()) { engine::SystemClock::Set(Day(0)); }
  ~UCenterFixture() override {
    engine::Resources::SetDirectory(shipped_);
    engine::SystemClock::UseWallClock();
    if (!resources_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(resources_, ec);
    }
  }

  void Restart() {
    const engine::LocalDateTime now = engine::SystemClock::Now();
    SceneFixture::Restart();
    engine::SystemClock::Set(now);
  }

  // Packages `json` as "Settings/<type>"; the other shipped settings stay in reach.
  void Settings(const std::string& type, const std::string& json) {
    if (resources_.empty()) {
      resources_ = DataDir().parent_path() / (DataDir().filename().string() + "-resources");
      std::filesystem::create_directories(resources_ / "Settings");
      for (const auto& entry : std::filesystem::directory_iterator(shipped_ / "Settings")) {
        std::filesystem::copy_file(entry.path(), resources_ / "Settings" / entry.path().filename());
      }
      engine::Resources::SetDirectory(resources_);
    }
    std::ofstream(resources_ / "Settings" / (type + ".json"), std::ios::trunc) << json;
  }

  // 09:00 on day `n` of the test calendar.
  static engine::LocalDateTime Day(int n, int hour = 9) {
    return engine::SystemClock::FromCalendar(2025, 3, 10, hour, 0) + std::chrono::days(n);
  }

 private:
  std::filesystem::path shipped_;
  std::filesystem::path resources_;
};

}  // namespace ucenter_tests

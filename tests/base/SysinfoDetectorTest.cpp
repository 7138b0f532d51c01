#include "base/SysinfoDetector.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "support/SceneFixture.h"

namespace {

using namespace std::chrono_literals;
using engine::Device;
using engine::DeviceOrientation;
using engine::Input;
using engine::InputEvent;
using QelBase::SysinfoDetector;

class SysinfoDetectorTest : public testing_support::SceneFixture {
 protected:
  SysinfoDetector& Make() {
    auto& detector = engine::GameObject::Create("SysinfoDetector").AddComponent<SysinfoDetector>();
    detector.OnSuspend.Subscribe(detector, [this] { ++suspends; });
    detector.OnResume.Subscribe(detector, [this](std::chrono::microseconds away) { resumes.push_back(away); });
    detector.OnQuit.Subscribe(detector, [this] { ++quits; });
    detector.OnChangeOrientation.Subscribe(detector, [this](DeviceOrientation o) { turns.push_back(o); });
    return detector;
  }

  int suspends = 0;
  std::vector<std::chrono::microseconds> resumes;
  int quits = 0;
  std::vector<DeviceOrientation> turns;
};

TEST_F(SysinfoDetectorTest, AResumeCarriesTheCalendarTimeAwayAndASecondPauseIsNotASecondSuspension) {
  engine::SystemClock::Set(engine::SystemClock::FromCalendar(2026, 3, 1, 12, 0, 0));
  SysinfoDetector& detector = Make();
  Input::Queue(InputEvent::Resume());  // back without having left
  Frames(1);
  EXPECT_TRUE(resumes.empty());

  Input::Queue(InputEvent::Pause());
  Frames(1);
  detector.OnApplicationPause(true);
  EXPECT_EQ(suspends, 1);
  EXPECT_TRUE(detector.isSuspended);

  engine::SystemClock::Advance(30s);
  Input::Queue(InputEvent::Resume());
  Frames(1);
  detector.OnApplicationPause(false);
  ASSERT_EQ(resumes.size(), 1u);
  EXPECT_EQ(resumes[0], 30s);
  EXPECT_FALSE(detector.isSuspended);

  Input::Queue(InputEvent::Quit());
  Frames(1);
  EXPECT_EQ(quits, 1);
}

TEST_F(SysinfoDetectorTest, TheWatcherReportsTurnsBetweenUprightOrientationsOnly) {
  using O = DeviceOrientation;
  const engine::Screen::AutoRotation all{true, true, true, true};
  const engine::Screen::AutoRotation portraitOnly{true, false, false, false};
  struct Case {
    const char* what;
    engine::Screen::AutoRotation allowed;
    O start;
    std::vector<O> readings;
    std::vector<O> reported;
  };
  const Case cases[] = {
      {"turns are reported once each", all, O::Portrait, {O::LandscapeLeft, O::LandscapeLeft, O::LandscapeRight},
       {O::LandscapeLeft, O::LandscapeRight}},
      {"lying flat or unknown in between is ignored", all, O::Portrait,
       {O::FaceUp, O::Unknown, O::Portrait, O::FaceDown, O::PortraitUpsideDown}, {O::PortraitUpsideDown}},
      {"a phone flat at the start takes its first upright reading silently", all, O::FaceUp,
       {O::FaceUp, O::LandscapeLeft, O::Portrait}, {O::Portrait}},
      {"a portrait-only app never watches", portraitOnly, O::Portrait, {O::LandscapeLeft, O::Portrait}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    turns.clear();
    engine::Screen::SetAutoRotation(c.allowed);
    Device::SetOrientation(c.start);
    Make();
    SetFrameSeconds(0.05f);
    for (O reading : c.readings) {
      Device::SetOrientation(reading);
      Seconds(0.25);
    }
    EXPECT_EQ(turns, c.reported);
  }
}

TEST_F(SysinfoDetectorTest, RotationNeedsMoreThanOneUprightOrientation) {
  EXPECT_FALSE(SysinfoDetector::IsOrientationRotatable());  // a run starts portrait only
  engine::Screen::SetAutoRotation({false, false, true, false});
  EXPECT_FALSE(SysinfoDetector::IsOrientationRotatable());
  engine::Screen::SetAutoRotation({false, false, true, true});
  EXPECT_TRUE(SysinfoDetector::IsOrientationRotatable());
}

}  // namespace

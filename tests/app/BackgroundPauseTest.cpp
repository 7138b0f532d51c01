#if RIMEHOLT_DESKTOP

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BackgroundPause.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "support/SceneFixture.h"

namespace {

using engine::Input;
using engine::Time;

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

SDL_Event AppEvent(SDL_EventType type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// The window front's loop, on a clock that ticks whether frames run or not: the wall time spent
// away is handed to the next frame that runs, as a real clock would.
class BackgroundPauseTest : public testing_support::SceneFixture {
 protected:
  BackgroundPauseTest() {
    Input::Install(scene());
    Input::OnApplicationPause().SubscribeForever([this](bool p) { heard_ += p ? "pause " : "resume "; });
  }

  // `ticks` ticks of the wall clock, each 1/60 s, with a frame on each tick the gate allows.
  void Run(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      wall_ += 1.0f / 60;
      if (!pause_.FrameDue()) continue;
      scene().RunFrame(pause_.FrameSeconds(wall_));
      ++frames_;
      wall_ = 0;
    }
  }

  app::BackgroundPause pause_;
  std::string heard_;
  int frames_ = 0;
  float wall_ = 0;
};

TEST_F(BackgroundPauseTest, NoGameTimePassesWhileTheWindowIsAway) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> leave, back;
  } cases[] = {
      {"focus", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}},
      {"minimised",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED)},
       {WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}},
      {"background", {AppEvent(SDL_APP_WILLENTERBACKGROUND)}, {AppEvent(SDL_APP_DIDENTERFOREGROUND)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard_.clear();
    Run(30);
    const double before = Time::time();
    const int framesBefore = frames_;
    for (const SDL_Event& e : c.leave) pause_.Handle(e);
    Run(600);  // ten seconds away
    EXPECT_EQ(heard_, "pause ");
    EXPECT_EQ(frames_, framesBefore + 1) << "one frame tells the game, then none runs";
    EXPECT_TRUE(Input::paused());
    for (const SDL_Event& e : c.back) pause_.Handle(e);
    Run(1);
    EXPECT_EQ(heard_, "pause resume ");
    EXPECT_DOUBLE_EQ(Time::time(), before) << "neither the pause frame nor the first one back lasts";
    Run(6);
    EXPECT_NEAR(Time::time(), before + 6.0 / 60, 1e-6);
  }
}

// Minimised and then given the focus (a window manager may do so) is still out of sight.
TEST_F(BackgroundPauseTest, FocusOnAMinimisedWindowDoesNotResume) {
  pause_.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  pause_.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  Run(60);
  EXPECT_TRUE(pause_.away());
  EXPECT_EQ(heard_, "pause ");
  pause_.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  Run(2);
  EXPECT_EQ(heard_, "pause resume ");
  EXPECT_NEAR(Time::time(), 1.0 / 60, 1e-6);
}

}  // namespace

#endif  // RIMEHOLT_DESKTOP

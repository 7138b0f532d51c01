#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "support/SceneFixture.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public testing_support::SceneFixture {
 protected:
  InputTest() { Input::Install(scene()); }

  // "D" went down, "H" held, "U" released, "-" none, one letter group per frame.
  std::string PointerTrace(int frames) {
    std::string trace;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      std::string f;
      if (Input::GetPointerDown()) f += 'D';
      if (Input::GetPointer()) f += 'H';
      if (Input::GetPointerUp()) f += 'U';
      trace += (f.empty() ? "-" : f) + " ";
    }
    return trace;
  }
};

TEST_F(InputTest, ScriptedClickHoldsEachEdgeForExactlyOneFrame) {
  Input::QueueAt(2, InputEvent::MouseDown({10, 20}));
  Input::QueueAt(3, InputEvent::MouseMove({15, 25}));
  Input::QueueAt(5, InputEvent::MouseUp({30, 40}));
  EXPECT_EQ(PointerTrace(6), "- DH H H U - ");
  EXPECT_EQ(Input::pointerPosition(), (Vector2{30, 40}));
  EXPECT_EQ(Input::PendingCount(), 0u);
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreSeenOnTwoFrames) {
  Frames(1);
  // A quick click, and a second one, all before the next frame: nothing is lost, and later
  // events keep their order behind the ones that had to wait.
  Input::Queue(InputEvent::MouseDown({1, 1}));
  Input::Queue(InputEvent::MouseUp({2, 2}));
  Input::Queue(InputEvent::MouseDown({3, 3}));
  Input::Queue(InputEvent::MouseUp({4, 4}));
  Input::Queue(InputEvent::KeyDown(KeyCode::Space));
  EXPECT_EQ(PointerTrace(5), "DH U DH U - ");
  EXPECT_EQ(Input::pointerPosition(), (Vector2{4, 4}));

  Input::Queue(InputEvent::KeyDown(KeyCode::Escape));
  Input::Queue(InputEvent::KeyUp(KeyCode::Escape));
  Frames(1);
  EXPECT_TRUE(Input::GetBackButtonDown());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  Frames(1);
  EXPECT_FALSE(Input::GetBackButtonDown());
  EXPECT_TRUE(Input::GetBackButtonUp());
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  Frames(1);
  EXPECT_FALSE(Input::GetBackButtonUp());
}

TEST_F(InputTest, RepeatedOrStrayEdgesChangeNothing) {
  // A second down while held (a key repeat) and an up with nothing down are no edges.
  Input::Queue(InputEvent::KeyDown(KeyCode::Escape));
  Frames(1);
  Input::Queue(InputEvent::KeyDown(KeyCode::Escape));
  Input::Queue(InputEvent::MouseUp({0, 0}));
  Input::Queue(InputEvent::TouchUp(7, {0, 0}));
  Frames(1);
  EXPECT_FALSE(Input::GetBackButtonDown());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetPointerUp());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonDown(9));
}

TEST_F(InputTest, FirstTouchIsThePrimaryPointerAndTouchesKeepTheirPhases) {
  Input::Queue(InputEvent::MouseDown({500, 500}));
  Input::Queue(InputEvent::TouchDown(3, {100, 200}));
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_EQ(Input::pointerPosition(), (Vector2{100, 200}));
  EXPECT_TRUE(Input::GetMouseButton(0));

  Input::Queue(InputEvent::TouchDown(5, {300, 300}));
  Input::Queue(InputEvent::TouchMove(3, {110, 190}));
  Input::Queue(InputEvent::TouchMove(3, {120, 180}));
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointer());
  engine::Touch first = Input::GetTouch(0), second = Input::GetTouch(1);
  EXPECT_EQ(first.fingerId, 3);
  EXPECT_EQ(first.phase, TouchPhase::Moved);
  EXPECT_EQ(first.deltaPosition, (Vector2{20, -20}));
  EXPECT_EQ(second.fingerId, 5);
  EXPECT_EQ(second.phase, TouchPhase::Began);

  Input::Queue(InputEvent::TouchUp(3, {125, 175}));
  Frames(1);
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

  // The lifted finger is gone; the remaining one is primary and was not pressed this frame.
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_EQ(Input::pointerPosition(), (Vector2{300, 300}));
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);

  Input::Queue(InputEvent::TouchCancel(5));
  Frames(1);
  EXPECT_TRUE(Input::GetPointerUp());
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetPointer());  // back to the mouse, still held
}

TEST_F(InputTest, PauseResumeAndQuitAreRaisedAtFrameStartOncePerChange) {
  std::vector<std::string> heard;
  Input::OnApplicationPause().SubscribeForever([&](bool pause) {
    heard.push_back((pause ? "pause@" : "resume@") + std::to_string(engine::Time::frameCount()));
  });
  Input::OnApplicationQuit().SubscribeForever(
      [&] { heard.push_back("quit@" + std::to_string(engine::Time::frameCount())); });

  Input::QueueAt(2, InputEvent::Resume());  // not paused: nothing to resume
  Input::QueueAt(2, InputEvent::Pause());
  Input::QueueAt(2, InputEvent::Pause());
  Input::QueueAt(2, InputEvent::Resume());  // in the same frame: waits for the next one
  Input::QueueAt(4, InputEvent::Quit());
  Input::QueueAt(4, InputEvent::Quit());
  Frames(2);
  EXPECT_TRUE(Input::paused());
  Frames(1);
  EXPECT_FALSE(Input::paused());
  EXPECT_FALSE(Input::quitRequested());
  Frames(2);
  EXPECT_TRUE(Input::quitRequested());
  EXPECT_EQ(heard, (std::vector<std::string>{"pause@2", "resume@3", "quit@4"}));
}

TEST_F(InputTest, EventsForAFrameAlreadyBegunWaitForTheNext) {
  Frames(3);
  Input::QueueAt(2, InputEvent::MouseDown({0, 0}));
  Frames(1);
  EXPECT_TRUE(Input::GetPointerDown());
}

TEST_F(InputTest, ANewRunStartsWithNothingHeldOrPending) {
  Input::Queue(InputEvent::MouseDown({0, 0}));
  Input::Queue(InputEvent::Quit());
  Frames(1);
  Input::QueueAt(100, InputEvent::KeyDown(KeyCode::Escape));
  engine::RunState::Reset();
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_FALSE(Input::quitRequested());
  EXPECT_EQ(Input::PendingCount(), 0u);
}

}  // namespace

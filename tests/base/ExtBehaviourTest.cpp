/*
 * Checks the helpers that start timed work on an owner component: single delayed calls, repeats at
 * an interval, and loops that run every frame, end of frame or physics step. Each test starts some
 * of them, moves the simulated scene on with Frames, and compares what the callbacks recorded. The
 * callbacks hold the test's local variables by reference, so no routine may be stepped after those
 * go out of scope.
 */
#include "base/ExtBehaviour.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/SceneFixture.h"

namespace {

using QelBase::ExtBehaviour;

class Owner : public engine::Component {};

// Frames of a quarter second keep game time exact, so "now > end" compares what it should.
class ExtBehaviourTest : public testing_support::SceneFixture {
 protected:
  ExtBehaviourTest() {
    SetFrameSeconds(0.25f);
    owner = &engine::GameObject::Create("owner").AddComponent<Owner>();
  }
  double Now() const { return engine::Time::time(); }
  bool Running(engine::RoutineHandle handle) { return scene().routines().IsRunning(handle); }

  Owner* owner = nullptr;
};

// The start call itself must run the action, since there is no wait for a routine to hold. The
// four frames afterwards, one second, would reveal a routine that was started as well.
TEST_F(ExtBehaviourTest, NothingLeftToWaitForRunsTheActionBeforeReturningWithoutAHandle) {
  using Start = std::function<engine::RoutineHandle(Owner&, ExtBehaviour::Action)>;
  const std::vector<std::pair<std::string, Start>> cases = {
      {"0 frames", [](Owner& o, auto a) { return ExtBehaviour::DoAfterFrames(o, 0, std::move(a)); }},
      {"-3 frames", [](Owner& o, auto a) { return ExtBehaviour::DoAfterFrames(o, -3, std::move(a)); }},
      {"0 s", [](Owner& o, auto a) { return ExtBehaviour::DoAfterSeconds(o, 0, std::move(a)); }},
      {"-1 s end of frame", [](Owner& o, auto a) { return ExtBehaviour::DoAfterSecondsOnEndOfFrame(o, -1, std::move(a)); }},
      {"0 s physics", [](Owner& o, auto a) { return ExtBehaviour::DoAfterSecondsOnPhysicsStep(o, 0, std::move(a)); }},
      {"0 s real", [](Owner& o, auto a) { return ExtBehaviour::DoAfterSecondsRealtime(o, 0, std::move(a)); }},
  };
  for (const auto& [name, start] : cases) {
    int calls = 0;
    EXPECT_FALSE(start(*owner, [&] { ++calls; })) << name;
    EXPECT_EQ(calls, 1) << name;
    Frames(4);
    EXPECT_EQ(calls, 1) << name;
  }
}

// A missing callback, zero repeats and a zero interval are each refused with an empty handle. A
// refused start must not fall back to one immediate call, which is why calls has to stay 0.
TEST_F(ExtBehaviourTest, AbsentActionsOrEmptyRepeatsStartNothing) {
  int calls = 0;
  auto count = [&](int) { ++calls; };
  EXPECT_FALSE(ExtBehaviour::DoOnNextFrame(*owner, nullptr));
  EXPECT_FALSE(ExtBehaviour::DoAfterSeconds(*owner, 1, nullptr));
  EXPECT_FALSE(ExtBehaviour::DoOnEveryFrame(*owner, nullptr));
  EXPECT_FALSE(ExtBehaviour::DoRepeatedly(*owner, 1, true, 0, count));
  EXPECT_FALSE(ExtBehaviour::DoRepeatedly(*owner, 0, count));
  EXPECT_FALSE(ExtBehaviour::DoRepeatedly(*owner, 1, nullptr));
  EXPECT_FALSE(ExtBehaviour::DoRepeatedlyOnFrameInSeconds(*owner, 0, [&](int, float) { ++calls; }, count));
  EXPECT_FALSE(ExtBehaviour::DoOnEveryFrame(*owner, 1, nullptr, nullptr));
  EXPECT_EQ(scene().routines().Count(), 0u);
  Frames(8);
  EXPECT_EQ(calls, 0);
}

TEST_F(ExtBehaviourTest, OneShotsRunOnceAtTheirPointOfTheFrame) {
  std::vector<std::string> order;
  struct Late : engine::Component {
    std::vector<std::string>* order = nullptr;
    void LateUpdate() override { order->push_back("late update"); }
  };
  owner->gameObject().AddComponent<Late>().order = &order;
  Frames(1);  // the late component's first frame
  order.clear();
  // The three are started in the reverse of the order in which they should run, so the expected
  // sequence can come only from the phases of the frame.
  ExtBehaviour::DoOnEndOfFrame(*owner, [&] { order.push_back("end of frame"); });
  ExtBehaviour::DoOnNextFrame(*owner, [&] { order.push_back("next frame"); });
  ExtBehaviour::DoOnNextPhysicsStep(*owner, [&] { order.push_back("physics step"); });
  Frames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"physics step", "next frame", "late update", "end of frame",
                                             "late update", "late update"}));
}

TEST_F(ExtBehaviourTest, DelaysWaitTheirFramesOrSeconds) {
  int afterFrames = -1;
  double afterSeconds = -1;
  ExtBehaviour::DoAfterFrames(*owner, 3, [&] { afterFrames = engine::Time::frameCount(); });
  ExtBehaviour::DoAfterSeconds(*owner, 1.5f, [&] { afterSeconds = Now(); });
  Frames(10);
  EXPECT_EQ(afterFrames, 3);
  EXPECT_DOUBLE_EQ(afterSeconds, 1.5);
}

TEST_F(ExtBehaviourTest, OnlyTheRealTimeDelayGoesOnWhileTimeIsStopped) {
  bool game = false, real = false, afterStep = false;
  ExtBehaviour::DoAfterSeconds(*owner, 0.5f, [&] { game = true; });
  ExtBehaviour::DoAfterSecondsOnPhysicsStep(*owner, 0.5f, [&] { afterStep = true; });
  ExtBehaviour::DoAfterSecondsRealtime(*owner, 0.5f, [&] { real = true; });
  // Stopping time after the starts freezes waits that are already running. Four frames are still
  // one real second, twice what the real-time delay needs.
  engine::Time::setTimeScale(0);
  Frames(4);
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  EXPECT_FALSE(afterStep);
  engine::Time::setTimeScale(1);
  Frames(2);
  EXPECT_TRUE(game);
  EXPECT_FALSE(afterStep);  // the wait ended in this frame's routines, after its steps
  Frames(1);
  EXPECT_TRUE(afterStep);
}

TEST_F(ExtBehaviourTest, RepeatsCountAtEachInterval) {
  struct Case {
    bool immediate;
    int times;
    std::vector<std::pair<int, double>> calls;  // (count, game time)
  };
  const std::vector<Case> cases = {
      {true, 3, {{1, 0}, {2, 1}, {3, 2}}},
      {false, 3, {{1, 1}, {2, 2}, {3, 3}}},
      {true, 1, {{1, 0}}},
  };
  for (const Case& c : cases) {
    // Game time runs on from one case to the next, so the calls are timed from the start of their
    // own case.
    const double start = Now();
    std::vector<std::pair<int, double>> calls;
    auto handle = ExtBehaviour::DoRepeatedly(*owner, 1, c.immediate, c.times,
                                             [&](int count) { calls.emplace_back(count, Now() - start); });
    // An immediate single call is made before DoRepeatedly returns and leaves nothing to wait for;
    // the other cases return a running routine.
    EXPECT_EQ(static_cast<bool>(handle), c.times != 1 || !c.immediate);
    Frames(24);
    EXPECT_EQ(calls, c.calls) << "immediate " << c.immediate << ", times " << c.times;
    EXPECT_FALSE(Running(handle));
  }
}

TEST_F(ExtBehaviourTest, ANegativeCountRepeatsUntilStopped) {
  int last = 0;
  auto handle = ExtBehaviour::DoRepeatedly(*owner, 0.5f, [&](int count) { last = count; });
  Frames(40);  // 10 s
  // The first call comes at once and the others every 0.5 s: 1 + 10 / 0.5 = 21.
  EXPECT_EQ(last, 21);
  owner->StopCoroutine(handle);
  Frames(8);
  EXPECT_EQ(last, 21);
}

TEST_F(ExtBehaviourTest, TimedEveryFrameCapsTheElapsedTimeAndFinishesOnceInTheFirstFrameAfterTheEnd) {
  std::vector<float> updates;
  std::vector<double> finishes;
  auto handle = ExtBehaviour::DoOnEveryFrame(
      *owner, 1, [&](float elapsed) { updates.push_back(elapsed); }, [&] { finishes.push_back(Now()); });
  EXPECT_TRUE(handle);
  EXPECT_EQ(updates, std::vector<float>{0});
  Frames(8);
  // The frame at 1 s is still an update, because the end has to be passed and not just reached.
  // The frame at 1.25 s is the first beyond it and calls the finish instead of an update.
  EXPECT_EQ(updates, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(finishes, std::vector<double>{1.25});
  EXPECT_FALSE(Running(handle));
}

TEST_F(ExtBehaviourTest, TimedEveryFrameWithoutTimeOrUpdate) {
  int finishes = 0;
  EXPECT_FALSE(ExtBehaviour::DoOnEveryFrame(*owner, 0, [](float) { FAIL(); }, [&] { ++finishes; }));
  EXPECT_EQ(finishes, 1);
  // Without an update it is a plain delay of the finish.
  EXPECT_TRUE(ExtBehaviour::DoOnEveryFrame(*owner, 1, nullptr, [&] { ++finishes; }));
  Frames(3);
  // After 0.75 s nothing more has run. The fourth frame reaches 1 s and finishes there, whereas a
  // loop with an update finishes one frame later, at 1.25 s.
  EXPECT_EQ(finishes, 1);
  Frames(1);
  EXPECT_EQ(finishes, 2);
}

TEST_F(ExtBehaviourTest, EndOfFrameLoopsStartWithTheCurrentFrame) {
  std::vector<float> endless, timed;
  int finishes = 0;
  ExtBehaviour::DoOnEveryEndOfFrame(*owner, [&](float elapsed) { endless.push_back(elapsed); });
  ExtBehaviour::DoOnEveryEndOfFrame(
      *owner, 0.5f, [&](float elapsed) { timed.push_back(elapsed); }, [&] { ++finishes; });
  EXPECT_TRUE(endless.empty());
  Frames(4);
  // The first update comes at the end of the first frame and already counts its 0.25 s; there is
  // no immediate update with 0. The timed loop passes its 0.5 s at 0.75 s and finishes there.
  EXPECT_EQ(endless, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(timed, (std::vector<float>{0.25f, 0.5f}));
  EXPECT_EQ(finishes, 1);
}

TEST_F(ExtBehaviourTest, PhysicsStepLoopsMeasurePhysicsTime) {
  SetFrameSeconds(0.1f);  // five steps a frame
  std::vector<float> endless, timed;
  int finishes = 0;
  ExtBehaviour::DoOnEveryPhysicsStep(*owner, [&](float elapsed) { endless.push_back(elapsed); });
  ExtBehaviour::DoOnEveryPhysicsStep(
      *owner, 0.05f, [&](float elapsed) { timed.push_back(elapsed); }, [&] { ++finishes; });
  Frames(2);
  ASSERT_EQ(endless.size(), 10u);
  // Sums of 0.02 are not exact in binary, so these times are compared with a tolerance.
  EXPECT_NEAR(endless.front(), 0.02f, 1e-5);
  EXPECT_NEAR(endless.back(), 0.2f, 1e-5);
  ASSERT_EQ(timed.size(), 2u);  // 0.02 and 0.04; 0.06 is past the end
  EXPECT_NEAR(timed.back(), 0.04f, 1e-5);
  EXPECT_EQ(finishes, 1);
}

TEST_F(ExtBehaviourTest, CyclesRestartFromTheFrameThatNoticedTheEnd) {
  std::vector<std::pair<int, float>> updates;
  std::vector<int> finishes;
  ExtBehaviour::DoRepeatedlyOnFrameInSeconds(
      *owner, 0.5f, [&](int cycle, float elapsed) { updates.emplace_back(cycle, elapsed); },
      [&](int cycle) { finishes.push_back(cycle); });
  Frames(6);
  // The end of cycle 0 at 0.5 s is noticed at 0.75 s, and that same frame starts cycle 1 with
  // elapsed 0. The update gets the number of the current cycle, from 0; the finish gets the number
  // of cycles completed, from 1.
  EXPECT_EQ(updates, (std::vector<std::pair<int, float>>{
                         {0, 0}, {0, 0.25f}, {0, 0.5f}, {1, 0}, {1, 0.25f}, {1, 0.5f}, {2, 0}}));
  EXPECT_EQ(finishes, (std::vector<int>{1, 2}));
}

TEST_F(ExtBehaviourTest, CyclesWithoutAnUpdateRepeatTheFinish) {
  std::vector<std::pair<int, double>> finishes;
  ExtBehaviour::DoRepeatedlyOnFrameInSeconds(*owner, 1, nullptr,
                                              [&](int cycle) { finishes.emplace_back(cycle, Now()); });
  Frames(8);
  // Without updates each finish comes exactly at its interval, so the cycles do not drift by a
  // frame as they do with an update.
  EXPECT_EQ(finishes, (std::vector<std::pair<int, double>>{{1, 1}, {2, 2}}));
}

TEST_F(ExtBehaviourTest, RoutinesEndWithTheirOwnerWithoutFinishing) {
  int updates = 0, finishes = 0, repeats = 0;
  ExtBehaviour::DoOnEveryFrame(*owner, 2, [&](float) { ++updates; }, [&] { ++finishes; });
  ExtBehaviour::DoRepeatedly(*owner, 0.25f, [&](int) { ++repeats; });
  ExtBehaviour::DoAfterSeconds(*owner, 1, [&] { ++finishes; });
  Frames(1);
  engine::Destroy(owner->gameObject());
  Frames(1);  // still alive through this frame's routines
  const int updatesAtEnd = updates, repeatsAtEnd = repeats;
  Frames(16);
  EXPECT_EQ(updates, updatesAtEnd);
  EXPECT_EQ(repeats, repeatsAtEnd);
  // The 2 s loop and the 1 s delay would both have ended within the 16 frames, so 0 means that
  // they were dropped and not completed early.
  EXPECT_EQ(finishes, 0);
  EXPECT_EQ(scene().routines().Count(), 0u);
}

TEST_F(ExtBehaviourTest, AnInactiveOwnerStopsItsRoutines) {
  int updates = 0;
  ExtBehaviour::DoOnEveryFrame(*owner, [&](float) { ++updates; });
  Frames(2);
  owner->gameObject().SetActive(false);
  Frames(2);
  // Switching the object on again does not resume a stopped routine, so these two frames add
  // nothing to the count.
  owner->gameObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(updates, 3);  // at once and in two frames
}

}  // namespace

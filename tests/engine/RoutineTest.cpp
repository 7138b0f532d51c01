#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Validate.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Delay.h"
#include "support/SceneFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using engine::Wait;
using MakeWait = std::function<engine::detail::WaitAwaiter()>;

class Host : public Component {
 public:
  RoutineHandle handle;
};

// Sets a flag when the routine's frame is freed: the routine can never run again.
struct FrameGuard {
  explicit FrameGuard(std::shared_ptr<bool> freed) : freed_(std::move(freed)) {}
  ~FrameGuard() { *freed_ = true; }
  std::shared_ptr<bool> freed_;
};

Routine ResumeOnce(MakeWait wait, bool* resumed) {
  co_await wait();
  *resumed = true;
}

Routine CountFrames(int* count, std::shared_ptr<bool> freed) {
  FrameGuard guard(std::move(freed));
  for (;;) {
    co_await Wait::NextFrame();
    ++*count;
  }
}

class RoutineTest : public testing_support::SceneFixture {
 protected:
  Host& NewHost(const char* name = "host", engine::Transform* parent = nullptr) {
    return GameObject::Create(name, parent).AddComponent<Host>();
  }
};

struct WaitCase {
  const char* name;
  float frameSeconds;
  float timeScale;
  MakeWait wait;
  int framesUntilResumed;  // -1: not within 60 frames
};

class RoutineWaitTest : public RoutineTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesInTheFrameItsWaitEnds) {
  const WaitCase& c = GetParam();
  SetFrameSeconds(c.frameSeconds);
  Frames(2);  // the clocks no longer start at 0
  Time::setTimeScale(c.timeScale);
  Host& host = NewHost();
  bool resumed = false;
  host.StartCoroutine(ResumeOnce(c.wait, &resumed));
  int frames = 0;
  while (!resumed && frames < 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(resumed ? frames : -1, c.framesUntilResumed);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    testing::Values(
        WaitCase{"Seconds", 0.1f, 1, [] { return Wait::Seconds(0.5); }, 5},
        WaitCase{"SecondsOnPhysicsLengthFrames", 0.02f, 1, [] { return Wait::Seconds(0.1); }, 5},
        WaitCase{"SecondsAtHalfTimeScale", 0.1f, 0.5f, [] { return Wait::Seconds(0.5); }, 10},
        WaitCase{"SecondsWhilePaused", 0.1f, 0, [] { return Wait::Seconds(0.5); }, -1},
        WaitCase{"RealSecondsWhilePaused", 0.1f, 0, [] { return Wait::SecondsRealtime(0.5); }, 5},
        WaitCase{"Frames", 0.1f, 1, [] { return Wait::Frames(3); }, 3},
        WaitCase{"ZeroFramesMeansNextFrame", 0.1f, 1, [] { return Wait::Frames(0); }, 1},
        WaitCase{"EndOfFrame", 0.1f, 1, [] { return Wait::EndOfFrame(); }, 1},
        WaitCase{"PhysicsStepSkipsAFrameWithoutOne", 0.01f, 1, [] { return Wait::PhysicsStep(); }, 2},
        WaitCase{"PhysicsStepWhilePaused", 0.1f, 0, [] { return Wait::PhysicsStep(); }, -1},
        WaitCase{"Until", 0.1f, 1, [] { return Wait::Until([] { return Time::frameCount() >= 6; }); }, 4},
        WaitCase{"UntilAlreadyTrue", 0.1f, 1, [] { return Wait::Until([] { return true; }); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct OwnerEndCase {
  const char* name;
  std::function<void(Host&)> end;
  int finalCount = 2;  // a destroy is deferred: the routine still runs in that frame
};

class RoutineOwnerEndTest : public RoutineTest, public testing::WithParamInterface<OwnerEndCase> {};

TEST_P(RoutineOwnerEndTest, RoutineEndsWithItsOwner) {
  GameObject& parent = GameObject::Create("parent");
  Host& host = NewHost("host", &parent.transform());
  int count = 0;
  auto freed = std::make_shared<bool>(false);
  host.StartCoroutine(CountFrames(&count, freed));
  Frames(2);
  ASSERT_EQ(count, 2);

  GetParam().end(host);
  Frames(3);
  EXPECT_EQ(count, GetParam().finalCount);
  EXPECT_TRUE(*freed);
  EXPECT_EQ(scene().routines().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RoutineOwnerEndTest,
    testing::Values(OwnerEndCase{"ComponentDestroyed", [](Host& h) { engine::Destroy(h); }, 3},
                    OwnerEndCase{"ObjectDestroyed", [](Host& h) { engine::Destroy(h.gameObject()); }, 3},
                    OwnerEndCase{"ParentDestroyed",
                                 [](Host& h) { engine::Destroy(h.transform().parent()->gameObject()); }, 3},
                    OwnerEndCase{"ComponentDisabled", [](Host& h) { h.setEnabled(false); }},
                    OwnerEndCase{"ObjectDeactivated", [](Host& h) { h.gameObject().SetActive(false); }},
                    OwnerEndCase{"ParentDeactivated",
                                 [](Host& h) { h.transform().parent()->gameObject().SetActive(false); }},
                    // Enabling again starts nothing: the routine is gone, not paused.
                    OwnerEndCase{"DisabledThenEnabled",
                                 [](Host& h) {
                                   h.setEnabled(false);
                                   h.setEnabled(true);
                                 }},
                    OwnerEndCase{"AllStopped", [](Host& h) { h.StopAllCoroutines(); }}),
    [](const auto& info) { return std::string(info.param.name); });

Routine StopsItselfByHandle(Host* host, std::string* trace) {
  for (;;) {
    co_await Wait::NextFrame();
    *trace += "resumed;";
    if (trace->size() > 16) {
      host->StopCoroutine(host->handle);
      *trace += "after stop;";  // runs on to its next wait, like any routine asked to stop
    }
  }
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
  Host& host = NewHost();
  std::string trace;
  host.handle = host.StartCoroutine(StopsItselfByHandle(&host, &trace));
  EXPECT_TRUE(scene().routines().IsRunning(host.handle));
  Frames(5);
  EXPECT_EQ(trace, "resumed;resumed;resumed;after stop;");
  EXPECT_FALSE(scene().routines().IsRunning(host.handle));
}

Routine ReturnsAfter(int resumes, int* count) {
  for (;;) {
    co_await Wait::NextFrame();
    if (++*count == resumes) co_return;
  }
}

Routine StopsAllBeforeItsFirstWait(Host* host, int* count) {
  host->StopAllCoroutines();
  co_await Wait::NextFrame();
  ++*count;
}

TEST_F(RoutineTest, RoutineEndsByReturningOrByStoppingBeforeItsFirstWait) {
  Host& host = NewHost();
  Host& other = NewHost("other");
  int returned = 0, stoppedEarly = 0;
  EXPECT_TRUE(host.StartCoroutine(ReturnsAfter(2, &returned)));
  EXPECT_FALSE(other.StartCoroutine(StopsAllBeforeItsFirstWait(&other, &stoppedEarly)));
  Frames(4);
  EXPECT_EQ(returned, 2);
  EXPECT_EQ(stoppedEarly, 0);
  EXPECT_EQ(scene().routines().Count(), 0u);
}

Routine MarksEntry(bool* entered) {
  *entered = true;
  co_return;
}

TEST_F(RoutineTest, InactiveComponentCannotStartARoutine) {
  Host& host = NewHost();
  host.gameObject().SetActive(false);
  engine::LogCapture log;
  bool entered = false;
  EXPECT_FALSE(host.StartCoroutine(MarksEntry(&entered)));
  EXPECT_FALSE(entered);
  EXPECT_TRUE(log.Contains("Coroutine couldn't be started because the component of 'host' is inactive"));
}

class StartsInAwake : public Component {
 public:
  int frames = 0;

 protected:
  void Awake() override { StartCoroutine(CountFrames(&frames, std::make_shared<bool>(false))); }
};

TEST_F(RoutineTest, ComponentMayStartARoutineInItsAwake) {
  engine::LogCapture log;
  StartsInAwake* made = nullptr;
  {
    engine::SceneBuild build;
    made = &GameObject::Create("early").AddComponent<StartsInAwake>();
  }
  Frames(2);
  EXPECT_EQ(made->frames, 2);
  EXPECT_TRUE(log.Entries().empty());
}

Routine Throws() {
  co_await Wait::NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, RoutineEndedByAnExceptionIsLoggedAndOthersGoOn) {
  Host& host = NewHost();
  engine::LogCapture log;
  int count = 0;
  host.StartCoroutine(Throws());
  host.StartCoroutine(CountFrames(&count, std::make_shared<bool>(false)));
  Frames(3);
  EXPECT_TRUE(log.Contains("routine ended by an exception: boom"));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(scene().routines().Count(), 1u);
}

Routine ReachesThrough(engine::Ref<GameObject> target) {
  co_await Wait::Frames(3);
  target->SetActive(false);
}

// A routine reaching through a handle to an object that went ends with a line in the log; a
// validating build stops there.
TEST_F(RoutineTest, AHandleUsedAfterItsObjectWentStopsAValidatingBuild) {
  Host& host = NewHost();
  GameObject& gone = GameObject::Create("Gone");
  host.StartCoroutine(ReachesThrough(&gone));
  engine::Destroy(gone);
  if (!engine::validate::kOn) {
    engine::LogCapture log;
    Frames(4);
    EXPECT_TRUE(log.Contains("routine ended by an exception: the object behind this handle is absent or destroyed"));
    return;
  }
  // Where death tests cannot run (no fork: the browser build), the check is left out.
  EXPECT_DEATH_IF_SUPPORTED(Frames(4), "validate: a routine used a handle after its object went");
}

Routine UnloadsTheScene(bool* after) {
  co_await Wait::NextFrame();
  engine::Scene::Active()->Clear();
  *after = true;
  co_await Wait::NextFrame();
  *after = false;
}

TEST_F(RoutineTest, RoutineMayUnloadTheSceneItRunsIn) {
  Host& host = NewHost();
  bool after = false;
  host.StartCoroutine(UnloadsTheScene(&after));
  Frames(3);
  EXPECT_TRUE(after);
  EXPECT_EQ(scene().ObjectCount(), 0u);
  EXPECT_EQ(scene().routines().Count(), 0u);
}

TEST_F(RoutineTest, DelayRunsOnceUnlessItsOwnerEndsFirst) {
  SetFrameSeconds(0.1f);
  Host& keeper = NewHost("keeper");
  Host& doomed = NewHost("doomed");
  int kept = 0, lost = 0, framed = 0;
  engine::Delay::Seconds(keeper, 0.3, [&] { ++kept; });
  engine::Delay::Seconds(doomed, 0.3, [&] { ++lost; });
  engine::Delay::Frames(keeper, 2, [&] { ++framed; });
  engine::Destroy(doomed);
  Frames(2);
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(framed, 1);
  Frames(1);
  EXPECT_EQ(kept, 1);
  Frames(5);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(framed, 1);
}

TEST_F(RoutineTest, DelayOwnedByAComponentEndsWhenItIsDisabledAsItsRoutinesDo) {
  Host& component = NewHost("component");
  GameObject& object = GameObject::Create("object");
  int byComponent = 0, byObject = 0;
  engine::Delay::Frames(component, 1, [&] { ++byComponent; });
  engine::Delay::Frames(object, 1, [&] { ++byObject; });
  component.setEnabled(false);
  object.SetActive(false);
  Frames(2);
  EXPECT_EQ(byComponent, 0);
  EXPECT_EQ(byObject, 1);
}

TEST_F(RoutineTest, DelayOnRealTimeRunsWhilePausedAndCanBeCancelled) {
  SetFrameSeconds(0.1f);
  Time::setTimeScale(0);
  Host& owner = NewHost();
  int real = 0, cancelled = 0;
  engine::Delay::SecondsRealtime(owner, 0.2, [&] { ++real; });
  RoutineHandle handle = engine::Delay::SecondsRealtime(owner, 0.2, [&] { ++cancelled; });
  engine::Delay::Cancel(handle);
  Frames(2);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(cancelled, 0);
}

}  // namespace

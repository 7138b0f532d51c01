#include "base/ActionContainerMain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/SceneFixture.h"

namespace {

using QelBase::ActionContainerMain;

// One physics step a frame, so each frame has all three turns.
class ActionContainerMainTest : public testing_support::SceneFixture {
 protected:
  ActionContainerMainTest() {
    SetFrameSeconds(0.02f);
    main = ActionContainerMain::Instance();
  }
  ActionContainerMain* main = nullptr;
};

TEST_F(ActionContainerMainTest, ActionsFromAWorkerRunOnTheMainThreadInTheOrderOfAdding) {
  ASSERT_NE(main, nullptr);
  constexpr int kActions = 2000;
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> ran;
  std::atomic<bool> offMain{false};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < kActions; ++i) {
      main->AddActionOnFrame([&, i] {
        if (std::this_thread::get_id() != mainThread) offMain = true;
        ran.push_back(i);
      });
    }
    done = true;
  });
  // The main thread keeps taking batches while the worker is still adding.
  while (!done) Frames(1);
  worker.join();
  Frames(1);
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kActions));
  for (int i = 0; i < kActions; ++i) ASSERT_EQ(ran[i], i);
  EXPECT_FALSE(offMain);
}

TEST_F(ActionContainerMainTest, NothingRunsBeforeTheNextFrame) {
  int calls = 0;
  std::thread([&] { main->AddActionOnFrame([&] { ++calls; }); }).join();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(main->actionContainerOnFrame->hasActions);
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(main->actionContainerOnFrame->hasActions);
  Frames(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionContainerMainTest, EachQueueHasItsTurnInTheFrame) {
  std::vector<std::string> order;
  main->AddActionOnLateFrame([&] { order.push_back("late"); });
  main->AddActionOnFrame([&] { order.push_back("frame"); });
  main->AddActionOnPhysicsStep([&] { order.push_back("physics"); });
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"physics", "frame", "late"}));
}

TEST_F(ActionContainerMainTest, AnActionQueuedByAnActionWaitsForTheNextTurn) {
  std::vector<int> frames;
  main->AddActionOnFrame([&] {
    frames.push_back(engine::Time::frameCount());
    main->AddActionOnFrame([&] { frames.push_back(engine::Time::frameCount()); });
  });
  Frames(2);
  EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST_F(ActionContainerMainTest, AFailingActionIsLoggedAndTheRestOfItsBatchStillRuns) {
  engine::LogCapture log;
  int calls = 0;
  main->AddActionOnFrame([] { throw std::runtime_error("broken"); });
  main->AddActionOnFrame([&] { ++calls; });
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Contains("queued action failed: broken"));
  main->AddActionOnFrame([&] { ++calls; });
  Frames(1);
  EXPECT_EQ(calls, 2);
}

TEST_F(ActionContainerMainTest, AQueuedRoutineStartsOnTheSingletonAndAbsentOnesAreIgnored) {
  std::vector<int> frames;
  auto routine = [](std::vector<int>& out) -> engine::Routine {
    out.push_back(engine::Time::frameCount());
    co_await engine::Wait::NextFrame();
    out.push_back(engine::Time::frameCount());
  };
  std::thread([&] {
    main->AddActionOnFrame(routine(frames));
    main->AddActionOnFrame(engine::Routine{});
    main->AddActionOnFrame(std::function<void()>{});
  }).join();
  Frames(3);
  EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST_F(ActionContainerMainTest, EverythingEndsWithTheSingleton) {
  int calls = 0;
  std::shared_ptr<QelBase::ActionContainer> kept = main->actionContainerOnFrame;
  auto forever = [](int& out) -> engine::Routine {
    for (;;) {
      co_await engine::Wait::NextFrame();
      ++out;
    }
  };
  main->AddActionOnFrame(forever(calls));
  Frames(1);  // the routine starts
  main->AddActionOnFrame([&] { calls += 100; });
  main->AddActionOnPhysicsStep([&] { calls += 100; });
  engine::Destroy(main->gameObject());
  Frames(1);  // ends at the end of this frame, after the queued actions had their turn
  const int callsAtEnd = calls;
  // A worker that kept the queue can still add to it; the closed queue drops the action.
  std::thread([&] { kept->Add([&] { calls += 1000; }); }).join();
  Frames(3);
  EXPECT_EQ(calls, callsAtEnd);
  EXPECT_FALSE(kept->hasActions);
  EXPECT_EQ(scene().routines().Count(), 0u);
}

}  // namespace

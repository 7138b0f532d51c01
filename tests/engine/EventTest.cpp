#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/rx/Event.h"
#include "engine/rx/ReactiveProperty.h"
#include "support/SceneFixture.h"

namespace {

using engine::Component;
using engine::Event;
using engine::GameObject;
using engine::ReactiveProperty;
using Ints = std::vector<int>;
using Lines = std::vector<std::string>;

class Listener : public Component {};

class EventTest : public testing_support::SceneFixture {
 protected:
  Listener& NewListener(const char* name = "listener") { return GameObject::Create(name).AddComponent<Listener>(); }
};

TEST_F(EventTest, ListenersHearARaiseInSubscriptionOrder) {
  Event<int> event;
  Listener& a = NewListener("a");
  Listener& b = NewListener("b");
  Lines heard;
  auto hear = [&](const char* who, int v) { heard.push_back(std::string(who).append(std::to_string(v))); };
  event.Subscribe(b, [&](int v) { hear("b", v); });
  event.Subscribe(a, [&](int v) { hear("a", v); });
  event.SubscribeForever([&](int v) { hear("forever", v); });
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(heard, (Lines{"b1", "a1", "forever1", "b2", "a2", "forever2"}));
  EXPECT_EQ(event.ListenerCount(), 3u);
}

TEST_F(EventTest, ListenerAddedDuringARaiseHearsOnlyLaterRaises) {
  Event<int> event;
  Listener& owner = NewListener();
  Ints late;
  bool added = false;
  event.Subscribe(owner, [&](int) {
    if (added) return;
    added = true;
    event.Subscribe(owner, [&](int v) { late.push_back(v); });
  });
  event.Invoke(1);
  EXPECT_TRUE(late.empty());
  event.Invoke(2);
  EXPECT_EQ(late, (Ints{2}));
}

TEST_F(EventTest, DisposedOrDestroyedSubscriberHearsNothingMore) {
  Event<int> event;
  Listener& kept = NewListener("kept");
  Listener& doomed = NewListener("doomed");
  Ints keptHeard, doomedHeard, disposedHeard;
  event.Subscribe(kept, [&](int v) { keptHeard.push_back(v); });
  event.Subscribe(doomed, [&](int v) { doomedHeard.push_back(v); });
  engine::Subscription subscription = event.Subscribe(kept, [&](int v) { disposedHeard.push_back(v); });
  event.Invoke(1);

  engine::Destroy(doomed);
  subscription.Dispose();
  Frames(1);
  event.Invoke(2);
  EXPECT_EQ(keptHeard, (Ints{1, 2}));
  EXPECT_EQ(doomedHeard, (Ints{1}));
  EXPECT_EQ(disposedHeard, (Ints{1}));
  EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(EventTest, ListenerDisposedByAnEarlierOneIsSkippedInThatRaise) {
  Event<> event;
  Listener& owner = NewListener();
  engine::Subscription second;
  int secondCalls = 0;
  event.Subscribe(owner, [&] { second.Dispose(); });
  second = event.Subscribe(owner, [&] { ++secondCalls; });
  event.Invoke();
  EXPECT_EQ(secondCalls, 0);
}

TEST_F(EventTest, ManySubscribersComeAndGoWithoutLosingTheLiveOnes) {
  Event<int> event;
  Listener& kept = NewListener("kept");
  int keptCalls = 0;
  event.Subscribe(kept, [&](int) { ++keptCalls; });
  for (int round = 0; round < 5; ++round) {
    std::vector<Listener*> transient;
    for (int i = 0; i < 40; ++i) {
      transient.push_back(&NewListener("transient"));
      event.Subscribe(*transient.back(), [](int) {});
    }
    for (Listener* l : transient) engine::Destroy(*l);
    Frames(1);
  }
  event.Invoke(0);
  EXPECT_EQ(keptCalls, 1);
  EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(EventTest, MergeHearsEverySourceUntilTheSubscriberEnds) {
  Event<int> first, second, third;
  Listener& owner = NewListener();
  Ints heard;
  engine::Merge(first, second, third).Subscribe(owner, [&](int v) { heard.push_back(v); });
  first.Invoke(1);
  third.Invoke(3);
  second.Invoke(2);
  engine::Destroy(owner);
  Frames(1);
  first.Invoke(4);
  EXPECT_EQ(heard, (Ints{1, 3, 2}));
}

TEST_F(EventTest, MergedSubscriptionDisposesFromEverySource) {
  Event<> first, second;
  Listener& owner = NewListener();
  int calls = 0;
  engine::Subscription both = engine::Merge(first, second).Subscribe(owner, [&] { ++calls; });
  both.Dispose();
  first.Invoke();
  second.Invoke();
  EXPECT_EQ(calls, 0);
}

TEST_F(EventTest, ReactivePropertyNotifiesOnChangeAndReplaysToNewSubscribers) {
  ReactiveProperty<int> property(3);
  Listener& owner = NewListener();
  Ints all, changes, forever;
  property.Subscribe(owner, [&](const int& v) { all.push_back(v); });
  property.SubscribeChanges(owner, [&](const int& v) { changes.push_back(v); });
  property.SubscribeForever([&](const int& v) { forever.push_back(v); });
  property.SetValue(3);
  property.SetValue(4);
  property.SetValue(4);
  property.SetValueAndForceNotify(4);
  EXPECT_EQ(property.Value(), 4);
  EXPECT_EQ(all, (Ints{3, 4, 4}));
  EXPECT_EQ(changes, (Ints{4, 4}));
  EXPECT_EQ(forever, (Ints{3, 4, 4}));
}

TEST_F(EventTest, ReactivePropertyReachesNoDestroyedSubscriber) {
  ReactiveProperty<std::string> property("a");
  Listener& doomed = NewListener();
  Lines heard;
  property.Subscribe(doomed, [&](const std::string& v) { heard.push_back(v); });
  engine::Destroy(doomed);
  Frames(1);
  property.SetValue("b");
  EXPECT_EQ(heard, (Lines{"a"}));
}

}  // namespace

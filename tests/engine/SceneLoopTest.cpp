#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "support/SceneFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::Wait;
using Lines = std::vector<std::string>;

std::vector<std::string>* journal = nullptr;

void Note(const std::string& line) {
  if (journal) journal->push_back(line);
}

class Recorder : public Component {
 public:
  explicit Recorder(std::string label) : label_(std::move(label)) {}
  void Awake() override { Note(label_ + ".Awake"); }
  void OnEnable() override { Note(label_ + ".OnEnable"); }
  void Start() override { Note(label_ + ".Start"); }
  void FixedUpdate() override { Note(label_ + ".FixedUpdate"); }
  void Update() override { Note(label_ + ".Update"); }
  void LateUpdate() override { Note(label_ + ".LateUpdate"); }
  void OnDisable() override { Note(label_ + ".OnDisable"); }
  void OnDestroy() override { Note(label_ + ".OnDestroy"); }

 private:
  std::string label_;
};

class SystemRecorder : public engine::SceneSystem {
 public:
  void OnFrameBegin() override { Note("system.FrameBegin"); }
  void OnPhysicsStep(float step) override {
    Note(step == engine::Time::kFixedDeltaTime ? "system.PhysicsStep" : "system.PhysicsStep(odd length)");
  }
  void OnAfterRoutines() override { Note("system.AfterRoutines"); }
};

Routine NoteAfterEvery(std::function<engine::detail::WaitAwaiter()> wait, std::string line) {
  for (;;) {
    co_await wait();
    Note(line);
  }
}

class SceneLoopTest : public testing_support::SceneFixture {
 protected:
  SceneLoopTest() { journal = &log_; }
  ~SceneLoopTest() override { journal = nullptr; }

  // The journal lines that start with `prefix`.
  Lines Only(const std::string& prefix) const {
    Lines out;
    for (const auto& line : log_) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

  // The journal without the physics-step callbacks, for tests about the other hooks.
  Lines WithoutSteps() const {
    Lines out;
    for (const auto& line : log_) {
      if (line.find(".FixedUpdate") == std::string::npos) out.push_back(line);
    }
    return out;
  }

  Lines log_;
};

TEST_F(SceneLoopTest, FrameRunsItsPhasesInOrder) {
  SetFrameSeconds(0.02f);
  scene().System<SystemRecorder>();
  auto& a = GameObject::Create("a").AddComponent<Recorder>("a");
  GameObject& b = GameObject::Create("b");
  b.AddComponent<Recorder>("b");
  a.StartCoroutine(NoteAfterEvery([] { return Wait::PhysicsStep(); }, "routine.PhysicsStep"));
  a.StartCoroutine(NoteAfterEvery([] { return Wait::NextFrame(); }, "routine.Frame"));
  a.StartCoroutine(NoteAfterEvery([] { return Wait::EndOfFrame(); }, "routine.EndOfFrame"));
  EXPECT_EQ(log_, (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  log_.clear();
  engine::Destroy(b);

  Frames(1);
  EXPECT_EQ(log_, (Lines{"system.FrameBegin", "a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                         "system.PhysicsStep", "routine.PhysicsStep", "a.Update", "b.Update", "routine.Frame",
                         "system.AfterRoutines", "a.LateUpdate", "b.LateUpdate", "routine.EndOfFrame",
                         "b.OnDisable", "b.OnDestroy"}));
  log_.clear();

  Frames(1);
  EXPECT_EQ(log_, (Lines{"system.FrameBegin", "a.FixedUpdate", "system.PhysicsStep", "routine.PhysicsStep",
                         "a.Update", "routine.Frame", "system.AfterRoutines", "a.LateUpdate",
                         "routine.EndOfFrame"}));
}

class StepCounter : public Component {
 public:
  int steps = 0;
  float stepTime = 0;

 protected:
  void FixedUpdate() override {
    ++steps;
    stepTime = engine::Time::deltaTime();
  }
};

struct StepCase {
  const char* name;
  float frameSeconds;
  float timeScale;
  std::vector<int> stepsPerFrame;
};

class PhysicsStepTest : public testing_support::SceneFixture, public testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsStepTest, StepsOfFixedLengthFollowGameTime) {
  const StepCase& c = GetParam();
  SetFrameSeconds(c.frameSeconds);
  engine::Time::setTimeScale(c.timeScale);
  auto& counter = GameObject::Create("counter").AddComponent<StepCounter>();
  std::vector<int> seen;
  for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
    int before = counter.steps;
    Frames(1);
    seen.push_back(counter.steps - before);
  }
  EXPECT_EQ(seen, c.stepsPerFrame);
  if (counter.steps > 0) {
    EXPECT_FLOAT_EQ(counter.stepTime, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PhysicsStepTest,
    testing::Values(StepCase{"OnePerPhysicsLengthFrame", 0.02f, 1, {1, 1, 1}},
                    StepCase{"NoneInAShortFrame", 0.01f, 1, {0, 1, 0, 1}},
                    StepCase{"SeveralInALongFrame", 0.05f, 1, {2, 3, 2, 3}},
                    // A stall advances game time by a third of a second at most.
                    StepCase{"StallIsCapped", 2.0f, 1, {16, 17}},
                    StepCase{"HalfTimeScale", 0.04f, 0.5f, {1, 1}},
                    StepCase{"PausedTime", 0.05f, 0, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoopTest, RoutinesWaitingForAStepResumeAfterEachStep) {
  SetFrameSeconds(0.05f);
  auto& counter = GameObject::Create("counter").AddComponent<StepCounter>();
  counter.StartCoroutine(NoteAfterEvery([] { return Wait::PhysicsStep(); }, "step"));
  Frames(4);
  EXPECT_EQ(counter.steps, 10);
  EXPECT_EQ(log_.size(), 10u);
}

class Configured : public Component {
 public:
  int speed = 0;
  int speedSeenInAwake = -1;
  int awakeCount = 0;

 protected:
  void Awake() override {
    speedSeenInAwake = speed;
    ++awakeCount;
  }
};

TEST_F(SceneLoopTest, AwakeInsideABuildWaitsUntilTheOutermostBuildEnds) {
  Configured* made = nullptr;
  {
    engine::SceneBuild build;
    made = &GameObject::Create("made").AddComponent<Configured>();
    made->speed = 7;
    { engine::SceneBuild nested; }
    EXPECT_EQ(made->awakeCount, 0);
  }
  EXPECT_EQ(made->awakeCount, 1);
  EXPECT_EQ(made->speedSeenInAwake, 7);
}

TEST_F(SceneLoopTest, InstantiatedTemplateAwakesWithTheFieldsItsRecipeSet) {
  engine::Prefab prefab("Thing", [](GameObject& root) {
    root.AddComponent<Configured>().speed = 5;
    GameObject::Create("part", &root.transform()).AddComponent<Configured>().speed = 6;
  });
  GameObject& copy = prefab.Instantiate();
  EXPECT_EQ(copy.name(), "Thing(Clone)");
  EXPECT_EQ(copy.GetComponent<Configured>()->speedSeenInAwake, 5);
  EXPECT_EQ(copy.transform().GetChild(0).gameObject().GetComponent<Configured>()->speedSeenInAwake, 6);
}

TEST_F(SceneLoopTest, ComponentOfAnInactiveObjectAwakesWhenTheObjectIsActivated) {
  GameObject& go = GameObject::Create("dormant");
  go.SetActive(false);
  go.AddComponent<Recorder>("d");
  Frames(2);
  EXPECT_TRUE(log_.empty());
  go.SetActive(true);
  Frames(1);
  EXPECT_EQ(WithoutSteps(), (Lines{"d.Awake", "d.OnEnable", "d.Start", "d.Update", "d.LateUpdate"}));
}

class Spawner : public Component {
 protected:
  void Update() override {
    if (spawned_) return;
    spawned_ = true;
    GameObject::Create("late").AddComponent<Recorder>("late");
  }

 private:
  bool spawned_ = false;
};

TEST_F(SceneLoopTest, ComponentMadeDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
  SetFrameSeconds(0.01f);
  GameObject::Create("spawner").AddComponent<Spawner>();
  Frames(1);
  EXPECT_EQ(log_, (Lines{"late.Awake", "late.OnEnable"}));
  log_.clear();
  Frames(1);
  EXPECT_EQ(Only("late."), (Lines{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(SceneLoopTest, DisabledComponentStartsOnlyOnceEnabled) {
  auto& r = GameObject::Create("r").AddComponent<Recorder>("r");
  r.setEnabled(false);
  Frames(2);
  EXPECT_EQ(log_, (Lines{"r.Awake", "r.OnEnable", "r.OnDisable"}));
  log_.clear();
  r.setEnabled(true);
  Frames(1);
  EXPECT_EQ(WithoutSteps(), (Lines{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(SceneLoopTest, DestroyEndsTheObjectAtTheEndOfTheFrame) {
  SetFrameSeconds(0.01f);
  GameObject& go = GameObject::Create("doomed");
  Ref<Recorder> ref = go.AddComponent<Recorder>("d");
  Ref<GameObject> goRef = go;
  Frames(1);
  log_.clear();

  engine::Destroy(go);
  EXPECT_NE(ref, nullptr);
  Frames(1);
  EXPECT_EQ(WithoutSteps(), (Lines{"d.Update", "d.LateUpdate", "d.OnDisable", "d.OnDestroy"}));
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(goRef, nullptr);
  EXPECT_FALSE(ref);
  EXPECT_THROW(ref->transform(), engine::MissingReferenceError);
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(SceneLoopTest, DestroyingAComponentLeavesItsObject) {
  GameObject& go = GameObject::Create("keeper");
  Ref<Recorder> ref = go.AddComponent<Recorder>("k");
  engine::Destroy(*ref);
  Frames(1);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(GameObject::Find("keeper"), &go);
}

struct DelayCase {
  const char* name;
  float frameSeconds;
  float delay;
  int framesUntilGone;
};

class DelayedDestroyTest : public testing_support::SceneFixture, public testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroyTest, ObjectEndsInTheFrameItsDelayRunsOut) {
  const DelayCase& c = GetParam();
  SetFrameSeconds(c.frameSeconds);
  Frames(3);  // time no longer starts at 0
  Ref<GameObject> ref = GameObject::Create("doomed");
  engine::Destroy(*ref, c.delay);
  int frames = 0;
  while (ref && frames < 1000) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, c.framesUntilGone);
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestroyTest,
                         testing::Values(DelayCase{"TenthSeconds", 0.1f, 0.5f, 5},
                                         DelayCase{"PhysicsLengthFrames", 0.02f, 0.1f, 5},
                                         DelayCase{"SixtiethSeconds", 1.0f / 60, 0.3f, 18},
                                         DelayCase{"ShorterThanAFrame", 0.1f, 0.01f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoopTest, DestroyingAParentEndsItsWholeSubtree) {
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent.transform());
  GameObject& grandchild = GameObject::Create("grandchild", &child.transform());
  GameObject& sibling = GameObject::Create("sibling");
  child.AddComponent<Recorder>("c");
  grandchild.AddComponent<Recorder>("g");
  Ref<GameObject> childRef = child, grandchildRef = grandchild;
  log_.clear();

  engine::Destroy(parent);
  Frames(1);
  EXPECT_EQ(childRef, nullptr);
  EXPECT_EQ(grandchildRef, nullptr);
  EXPECT_EQ(Only("c.O"), (Lines{"c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(Only("g.O"), (Lines{"g.OnDisable", "g.OnDestroy"}));
  EXPECT_EQ(scene().RootObjects(), (std::vector<GameObject*>{&sibling}));
}

TEST_F(SceneLoopTest, DestroyingAChildDetachesItFromItsParent) {
  GameObject& parent = GameObject::Create("parent");
  GameObject& first = GameObject::Create("first", &parent.transform());
  GameObject::Create("second", &parent.transform());
  engine::Destroy(first);
  Frames(1);
  ASSERT_EQ(parent.transform().childCount(), 1);
  EXPECT_EQ(parent.transform().GetChild(0).gameObject().name(), "second");
}

TEST_F(SceneLoopTest, SetActiveEnablesAndDisablesDownTheHierarchy) {
  SetFrameSeconds(0.01f);
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent.transform());
  GameObject& off = GameObject::Create("off", &parent.transform());
  off.SetActive(false);
  parent.AddComponent<Recorder>("p");
  child.AddComponent<Recorder>("c");
  off.AddComponent<Recorder>("o");
  Frames(1);
  log_.clear();

  parent.SetActive(false);
  EXPECT_EQ(log_, (Lines{"p.OnDisable", "c.OnDisable"}));
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  log_.clear();
  Frames(2);
  EXPECT_TRUE(log_.empty());

  parent.SetActive(true);
  EXPECT_EQ(log_, (Lines{"p.OnEnable", "c.OnEnable"}));
  EXPECT_FALSE(off.activeInHierarchy());
  log_.clear();
  Frames(1);
  EXPECT_EQ(WithoutSteps(), (Lines{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(SceneLoopTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject& hidden = GameObject::Create("hidden");
  hidden.SetActive(false);
  GameObject& go = GameObject::Create("go");
  go.AddComponent<Recorder>("g");
  log_.clear();
  go.transform().SetParent(&hidden.transform());
  EXPECT_EQ(log_, (Lines{"g.OnDisable"}));
  EXPECT_FALSE(go.activeInHierarchy());
}

class Unloader : public Component {
 protected:
  void Update() override { gameObject().scene().Clear(); }
};

TEST_F(SceneLoopTest, UnloadFromAnUpdateEndsEverythingAndTheFrameRunsOn) {
  SetFrameSeconds(0.01f);
  GameObject::Create("unloader").AddComponent<Unloader>();
  GameObject::Create("after").AddComponent<Recorder>("after");
  log_.clear();
  Frames(1);
  EXPECT_EQ(log_, (Lines{"after.Start", "after.OnDisable", "after.OnDestroy"}));
  EXPECT_EQ(scene().ObjectCount(), 0u);
  Frames(1);
}

// Leaves a new object behind from its destroy callback, and says when it is freed.
class MakesOneMore : public Component {
 public:
  explicit MakesOneMore(bool* freed) : freed_(freed) {}
  ~MakesOneMore() override { *freed_ = true; }
  void OnDestroy() override {
    Note("maker.OnDestroy");
    GameObject::Create("made at the end").AddComponent<Recorder>("late");
  }

 private:
  bool* freed_;
};

// A program's end: the end callbacks run as in an unload, those of objects they make too, and
// nothing is freed; the scene stays for the process's end.
TEST_F(SceneLoopTest, EndAtExitRunsEveryEndCallbackAndFreesNothing) {
  auto ending = std::make_unique<engine::Scene>();
  engine::Scene* kept = ending.get();
  bool freed = false;
  GameObject::Create("a").AddComponent<Recorder>("a");
  GameObject& off = GameObject::Create("off");  // never awoken, so never destroyed either
  off.SetActive(false);
  off.AddComponent<Recorder>("off");
  GameObject::Create("maker").AddComponent<MakesOneMore>(&freed);
  GameObject& woken = GameObject::Create("woken, then off");
  woken.AddComponent<Recorder>("woken");
  woken.SetActive(false);
  log_.clear();
  engine::Scene::EndAtExit(std::move(ending));
  EXPECT_EQ(log_, (Lines{"a.OnDisable", "a.OnDestroy", "maker.OnDestroy", "late.Awake", "late.OnEnable",
                         "woken.OnDestroy", "late.OnDisable", "late.OnDestroy"}));
  EXPECT_FALSE(freed);
  EXPECT_EQ(kept->ObjectCount(), 5u) << "the objects are left to the end of the process";
}


namespace hooks {

// Notes each per-frame hook; the first time `actOn` hook runs after `act` is set, it runs `act`.
class Probe : public Component {
 public:
  explicit Probe(std::string label) : label_(std::move(label)) {}
  std::string actOn;
  std::function<void()> act;

 protected:
  void FixedUpdate() override { Run("FixedUpdate"); }
  void Update() override { Run("Update"); }
  void LateUpdate() override { Run("LateUpdate"); }

 private:
  void Run(const std::string& hook) {
    Note(label_ + "." + hook);
    if (act && hook == actOn) std::exchange(act, nullptr)();
  }
  std::string label_;
};

// Leaves every per-frame hook empty; its subclass overrides one.
class Quiet : public Component {};
class LoudSubclass : public Quiet {
 protected:
  void Update() override { Note("loud.Update"); }
};
class LateOnly : public Component {
 protected:
  void LateUpdate() override { Note("late.LateUpdate"); }
};

struct Probes {
  Probe* a;
  Probe* b;
  Probe* c;
};

struct HookCase {
  const char* name;
  // Before the frame: which probe is disabled ("" none); then what b does in the hook.
  const char* disabledBefore;
  std::function<void(Probes&)> act;
  Lines frameOfTheAct;  // the probes that run the hook in that frame, in order
  Lines nextFrame;
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

void Disable(Probe* p) { p->setEnabled(false); }
void Enable(Probe* p) { p->setEnabled(true); }

const HookCase kHookCases[] = {
    {"DisablingALaterOneSkipsIt", "", [](Probes& p) { Disable(p.c); }, {"a", "b"}, {"a", "b"}},
    {"DisablingAnEarlierOneLeavesTheRest", "", [](Probes& p) { Disable(p.a); }, {"a", "b", "c"}, {"b", "c"}},
    {"DisablingItselfLeavesTheNextOne", "", [](Probes& p) { Disable(p.b); }, {"a", "b", "c"}, {"a", "c"}},
    {"ReEnablingALaterOneRunsItThisWalk", "c", [](Probes& p) { Enable(p.c); }, {"a", "b", "c"}, {"a", "b", "c"}},
    {"ReEnablingAnEarlierOneKeepsItsPlace", "a", [](Probes& p) { Enable(p.a); }, {"b", "c"}, {"a", "b", "c"}},
    {"OffAndOnAgainInOneHookKeepsThePlace", "", [](Probes& p) { Disable(p.a), Enable(p.a), Disable(p.c), Enable(p.c); },
     {"a", "b", "c"}, {"a", "b", "c"}},
    {"DeactivatingALaterObjectSkipsIt", "", [](Probes& p) { p.c->gameObject().SetActive(false); }, {"a", "b"}, {"a", "b"}},
    {"DestroyingRunsOutTheFrame", "", [](Probes& p) { engine::Destroy(*p.a), engine::Destroy(*p.c); },
     {"a", "b", "c"}, {"b"}},
    {"DestroyingItsObjectRunsOutTheFrame", "", [](Probes& p) { engine::Destroy(p.b->gameObject()); },
     {"a", "b", "c"}, {"a", "c"}},
    {"AddedOneRunsAfterItsStartNextFrameLast", "", [](Probes&) { GameObject::Create("d").AddComponent<Probe>("d"); },
     {"a", "b", "c"}, {"a", "b", "c", "d"}},
};

class HookListTest : public SceneLoopTest,
                     public testing::WithParamInterface<std::tuple<const char*, HookCase>> {};

TEST_P(HookListTest, KeepsCreationOrderAndTheEnableRules) {
  // Named references rather than a structured binding: clang 14 does not let a lambda capture one.
  const char* const hook = std::get<0>(GetParam());
  const HookCase& c = std::get<1>(GetParam());
  SetFrameSeconds(0.02f);  // one physics step a frame
  Probes probes{};
  probes.a = &GameObject::Create("a").AddComponent<Probe>("a");
  probes.b = &GameObject::Create("b").AddComponent<Probe>("b");
  probes.c = &GameObject::Create("c").AddComponent<Probe>("c");
  Frames(1);
  if (std::string(c.disabledBefore) == "a") Disable(probes.a);
  if (std::string(c.disabledBefore) == "c") Disable(probes.c);
  probes.b->actOn = hook;
  probes.b->act = [&] { c.act(probes); };

  auto ran = [&] {
    Lines out;
    for (const auto& line : log_) {
      if (line.substr(line.find('.') + 1) == hook) out.push_back(line.substr(0, line.find('.')));
    }
    log_.clear();
    return out;
  };
  log_.clear();
  Frames(1);
  EXPECT_EQ(ran(), c.frameOfTheAct);
  Frames(1);
  EXPECT_EQ(ran(), c.nextFrame);
}

INSTANTIATE_TEST_SUITE_P(EachHook, HookListTest,
                         testing::Combine(testing::Values("FixedUpdate", "Update", "LateUpdate"),
                                          testing::ValuesIn(kHookCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

TEST_F(SceneLoopTest, AHookRunsForEveryClassThatOverridesIt) {
  // The quiet class is found empty first; its subclass's override and another class's later
  // hook still run, in creation order, every frame.
  GameObject& go = GameObject::Create("mixed");
  go.AddComponent<Quiet>();
  go.AddComponent<LoudSubclass>();
  go.AddComponent<LateOnly>();
  go.AddComponent<Quiet>();
  go.AddComponent<LoudSubclass>();
  Frames(3);
  EXPECT_EQ(WithoutSteps(), (Lines{"loud.Update", "loud.Update", "late.LateUpdate", "loud.Update", "loud.Update",
                                   "late.LateUpdate", "loud.Update", "loud.Update", "late.LateUpdate"}));
}

// A search by type keeps what it found between searches: components made afterwards, of the
// type or of a subclass, join in creation order, ended ones leave, inactive ones show only when
// asked for.
TEST_F(SceneLoopTest, SearchesByTypeFollowTheComponentsMadeAndEnded) {
  auto names = [&](bool includeInactive) {
    Lines out;
    for (Probe* p : scene().FindObjectsOfType<Probe>(includeInactive)) out.push_back(p->gameObject().name());
    return out;
  };
  auto& a = GameObject::Create("a").AddComponent<Probe>("a");
  GameObject::Create("quiet").AddComponent<Quiet>();
  EXPECT_EQ(names(false), (Lines{"a"}));
  EXPECT_EQ(scene().FindObjectOfType<Quiet>(), scene().FindObjectsOfType<Quiet>().front());
  GameObject& b = GameObject::Create("b");
  b.AddComponent<Probe>("b");
  GameObject::Create("loud").AddComponent<LoudSubclass>();
  GameObject::Create("c").AddComponent<Probe>("c");
  EXPECT_EQ(names(false), (Lines{"a", "b", "c"}));
  EXPECT_EQ(scene().FindObjectsOfType<Quiet>().size(), 2u) << "a subclass is found as its base";
  b.SetActive(false);
  engine::Destroy(a);
  Frames(1);
  EXPECT_EQ(names(false), (Lines{"c"}));
  EXPECT_EQ(names(true), (Lines{"b", "c"}));
  engine::Destroy(b);
  Frames(1);
  GameObject::Create("d").AddComponent<Probe>("d");
  EXPECT_EQ(names(true), (Lines{"c", "d"}));
}

// A class whose Component part does not start the object, so every search result is a moved
// pointer: the search keeps the move per class after the first cast, and each instance, made
// before or after the first search, must come back at its own address as either type.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 0;
};
class TaggedProbe : public Tagged, public Component {};

TEST_F(SceneLoopTest, SearchesFindEachInstanceAtItsOwnAddressAsEveryBase) {
  auto make = [](int tag) {
    auto& p = GameObject::Create("t" + std::to_string(tag)).AddComponent<TaggedProbe>();
    p.tag = tag;
    return &p;
  };
  std::vector<TaggedProbe*> made{make(1), make(2)};
  GameObject::Create("quiet").AddComponent<Quiet>();
  auto check = [&] {
    std::vector<Tagged*> asTagged = scene().FindObjectsOfType<Tagged>();
    std::vector<TaggedProbe*> asProbe = scene().FindObjectsOfType<TaggedProbe>();
    ASSERT_EQ(asTagged.size(), made.size());
    ASSERT_EQ(asProbe.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(asTagged[i], static_cast<Tagged*>(made[i]));
      EXPECT_EQ(asTagged[i]->tag, static_cast<int>(i) + 1);
      EXPECT_EQ(asProbe[i], made[i]);
    }
    EXPECT_EQ(scene().FindObjectsOfType<Quiet>().size(), 1u);
  };
  check();
  made.push_back(make(3));
  made.push_back(make(4));
  check();
}

}  // namespace hooks

namespace casts {

struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
class Plain : public Component {};
// Tagged sits after the Component part: a cast to it moves the pointer.
class Mixed : public Component, public Tagged {};
class MixedMore final : public Mixed {};

// Component searches remember per class what a cast gave; every later search of the same
// classes must give what the cast gives, a moved pointer to a second base included.
TEST_F(SceneLoopTest, ComponentSearchesGiveWhatACastGivesEveryTime) {
  GameObject& one = GameObject::Create("one");
  auto& plain = one.AddComponent<Plain>();
  auto& mixed = one.AddComponent<Mixed>();
  GameObject& two = GameObject::Create("two");
  auto& more = two.AddComponent<MixedMore>();
  GameObject& bare = GameObject::Create("bare");
  bare.AddComponent<Plain>();
  ASSERT_NE(static_cast<void*>(static_cast<Tagged*>(&mixed)), static_cast<void*>(&mixed));
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(one.GetComponent<Tagged>(), static_cast<Tagged*>(&mixed)) << round;
    EXPECT_EQ(one.GetComponent<Tagged>()->tag, 7) << round;
    EXPECT_EQ(one.GetComponent<Plain>(), &plain) << round;
    EXPECT_EQ(one.GetComponent<MixedMore>(), nullptr) << round;
    EXPECT_EQ(two.GetComponent<Mixed>(), &more) << round;
    EXPECT_EQ(two.GetComponent<Tagged>(), static_cast<Tagged*>(&more)) << round;
    EXPECT_EQ(two.GetComponent<Plain>(), nullptr) << round;
    EXPECT_EQ(bare.GetComponent<Tagged>(), nullptr) << round;
    EXPECT_EQ(two.GetComponents<Tagged>(), (std::vector<Tagged*>{static_cast<Tagged*>(&more)})) << round;
    EXPECT_EQ(scene().FindObjectsOfType<Mixed>().size(), 2u) << round;
  }
}

}  // namespace casts

}  // namespace

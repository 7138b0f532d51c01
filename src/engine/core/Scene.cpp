#include "engine/core/Scene.h"

#include <algorithm>
#include <limits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Scene* activeScene = nullptr;
constexpr double kStepEpsilon = 1e-9;
// Game time adds up float frame lengths; a delay ends in the frame that reaches it within this
// tolerance (the one timed routines use), not one frame late.
constexpr double kDelayEpsilon = 1e-6;
}  // namespace

// What a class of components leaves empty; learned from its instances and kept for the run,
// since a class's overrides never change.
struct Component::HookClass {
  std::uint8_t skips = 0;
};

Component::HookClass& Scene::HookClassOf(const Component& c) {
  static std::unordered_map<std::type_index, Component::HookClass> classes;
  return classes[std::type_index(typeid(c))];
}

Scene::Scene() {
  activeScene = this;
  Time::Reset();
}

Scene::~Scene() {
  Clear();
  if (activeScene == this) activeScene = nullptr;
}

Scene* Scene::Active() { return activeScene; }

GameObject& Scene::NewObject(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
  GameObject& go = *object;
  auto transform = std::make_unique<Transform>();
  go.transform_ = transform.get();
  transform->gameObject_ = &go;
  transform->awoken_ = true;
  go.components_.push_back(std::move(transform));
  objects_.push_back(std::move(object));
  if (parent) go.transform_->SetParent(parent, false);
  return go;
}

void Scene::Register(Component& c) {
  c.order_ = nextOrder_++;
  c.hookClass_ = &HookClassOf(c);
  components_.push_back(&c);
  for (auto& [type, found] : typeMatches_) {
    if (void* t = found.cast(&c)) found.matches.push_back({&c, t});
  }
  if (buildDepth_ > 0) pendingAwake_.emplace_back(&c);
  else if (c.gameObject().activeInHierarchy()) Awaken(c);
}

void Scene::Awaken(Component& c) {
  if (c.awoken_ || c.ending_) return;
  c.awoken_ = true;
  c.Awake();
  if (c.IsAlive() && c.enabled_ && !c.ending_ && c.gameObject().activeInHierarchy()) OnActivated(c);
}

void Scene::OnActivated(Component& c) {
  if (c.ending_) return;
  if (!c.awoken_) {
    if (buildDepth_ > 0) pendingAwake_.emplace_back(&c);
    else Awaken(c);
    return;
  }
  if (!c.enabled_ || c.enabledCalled_) return;
  c.enabledCalled_ = true;
  UpdateHooks(c);
  c.OnEnable();
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
  }
}

void Scene::OnDeactivated(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  UpdateHooks(c);
  c.OnDisable();
  routines_.StopAll(c);
}

std::size_t Scene::HookIndex(std::uint8_t hook) {
  switch (hook) {
    case Component::kFixedUpdateHook: return 0;
    case Component::kUpdateHook: return 1;
    default: return 2;
  }
}

void Scene::UpdateHooks(Component& c) {
  if (clearing_) return;
  const bool running = c.started_ && c.enabledCalled_ && !c.ending_;
  for (std::uint8_t hook : {Component::kFixedUpdateHook, Component::kUpdateHook, Component::kLateUpdateHook}) {
    const bool wanted = running && !(c.hookClass_->skips & hook);
    if (wanted == static_cast<bool>(c.hookLists_ & hook)) continue;
    HookList& list = hooks_[HookIndex(hook)];
    auto at = std::lower_bound(list.items.begin(), list.items.end(), c.order_,
                               [](const Component* item, std::uint64_t order) { return item->order_ < order; });
    const auto index = static_cast<std::size_t>(at - list.items.begin());
    if (wanted) {
      list.items.insert(at, &c);
      c.hookLists_ |= hook;
      if (list.walking && index < list.next) ++list.next;
    } else {
      list.items.erase(at);
      c.hookLists_ &= static_cast<std::uint8_t>(~hook);
      if (list.walking && index < list.next) --list.next;
    }
  }
}

void Scene::LeftEmpty(Component& c, std::uint8_t hook) {
  c.hookClass_->skips |= hook;
  UpdateHooks(c);
}

void Scene::PruneTypeMatches() {
  for (auto& [type, found] : typeMatches_) {
    std::erase_if(found.matches, [](const TypeMatch& m) { return m.component->ending_; });
  }
}

void Scene::BeginBuild() { ++buildDepth_; }

void Scene::EndBuild() {
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  while (!pendingAwake_.empty()) {
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& ref : pending) {
      if (Component* c = ref.get(); c && c->gameObject().activeInHierarchy()) Awaken(*c);
    }
  }
}

void Scene::RunStarts() {
  while (!pendingStart_.empty()) {
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
      Component* c = ref.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      UpdateHooks(*c);
      c->Start();
    }
  }
}

template <class Call>
void Scene::RunHook(std::uint8_t hook, Call call) {
  HookList& list = hooks_[HookIndex(hook)];
  ++iterating_;
  list.walking = true;
  list.next = 0;
  while (list.next < list.items.size()) call(*list.items[list.next++]);
  list.walking = false;
  --iterating_;
}

void Scene::RunFixedStep() {
  Time::BeginFixedStep();
  RunHook(Component::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnPhysicsStep(Time::kFixedDeltaTime);
  routines_.Resume(RoutineScheduler::Phase::PhysicsStep);
  Time::EndFixedStep();
}

double Scene::stepLag() { return Time::time() - Time::fixedTime(); }

void Scene::ResumeSteps(double accumulator, double stepLag) {
  physicsAccumulator_ = accumulator;
  Time::SetFixedTime(Time::time() - stepLag);
}

void Scene::RunFrame(float unscaledDelta) {
  Time::BeginFrame(unscaledDelta);
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnFrameBegin();
  RunStarts();
  physicsAccumulator_ += Time::deltaTime();
  while (physicsAccumulator_ + kStepEpsilon >= Time::kFixedDeltaTime) {
    physicsAccumulator_ -= Time::kFixedDeltaTime;
    RunFixedStep();
  }
  RunStarts();
  RunHook(Component::kUpdateHook, [](Component& c) { c.Update(); });
  routines_.Resume(RoutineScheduler::Phase::Frame);
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnAfterRoutines();
  RunHook(Component::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
  routines_.Resume(RoutineScheduler::Phase::EndOfFrame);
  ProcessDestroys();
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (!o->ending_ && o->activeInHierarchy() && o->name() == name) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_) {
    if (!o->ending_ && !o->transform().parent()) roots.push_back(o.get());
  }
  return roots;
}

void Scene::Destroy(GameObject& object, float delay) {
  destroyQueue_.push_back({Ref<Object>(&object), true, delay > 0 ? Time::time() + delay : -1.0});
}

void Scene::Destroy(Component& component, float delay) {
  if (&component == &component.gameObject().transform()) {
    Log::Warning("Destroying a transform is not allowed; destroy its object instead");
    return;
  }
  destroyQueue_.push_back({Ref<Object>(&component), false, delay > 0 ? Time::time() + delay : -1.0});
}

void Scene::ProcessDestroys() {
  for (;;) {
    std::vector<DelayedDestroy> due;
    auto notDue = std::stable_partition(destroyQueue_.begin(), destroyQueue_.end(),
                                        [](const DelayedDestroy& d) { return d.target && d.at > Time::time() + kDelayEpsilon; });
    due.assign(std::make_move_iterator(notDue), std::make_move_iterator(destroyQueue_.end()));
    destroyQueue_.erase(notDue, destroyQueue_.end());
    if (due.empty()) return;
    for (auto& d : due) {
      Object* target = d.target.get();
      if (!target) continue;
      if (d.isObject) DestroyNow(static_cast<GameObject&>(*target));
      else DestroyNow(static_cast<Component&>(*target));
    }
  }
}

namespace {
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

void Scene::DestroyNow(GameObject& root) {
  if (root.ending_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* go : subtree) go->ending_ = true;
  for (GameObject* go : subtree) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) EndComponent(*go->components_[i]);
  }
  root.transform().DetachFromParent();
  PruneTypeMatches();
  for (Component*& c : components_) {
    if (c && c->ending_) c = nullptr;
  }
  if (iterating_ == 0) components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  routines_.StopAll(root);
  // Freed only once the list is whole again: destructors may still search the scene.
  std::vector<std::unique_ptr<GameObject>> ending;
  auto keep = std::stable_partition(objects_.begin(), objects_.end(), [](const auto& o) { return !o->ending_; });
  ending.assign(std::make_move_iterator(keep), std::make_move_iterator(objects_.end()));
  objects_.erase(keep, objects_.end());
  ending.clear();
}

void Scene::EndComponent(Component& c) {
  if (c.ending_) return;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    UpdateHooks(c);
    c.OnDisable();
  }
  c.ending_ = true;
  UpdateHooks(c);
  routines_.StopAll(c);
  if (c.awoken_ && &c != &c.gameObject().transform()) c.OnDestroy();
}

void Scene::DestroyNow(Component& c) {
  if (c.ending_) return;
  EndComponent(c);
  PruneTypeMatches();
  auto it = std::find(components_.begin(), components_.end(), &c);
  if (it != components_.end()) {
    if (iterating_ == 0) components_.erase(it);
    else *it = nullptr;
  }
  auto& owned = c.gameObject().components_;
  owned.erase(std::remove_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == &c; }), owned.end());
}

void Scene::StopForEnd() {
  clearing_ = true;
  // Everything ends: the lists go at once (a walk in progress stops) rather than one by one.
  for (HookList& list : hooks_) {
    for (Component* c : list.items) c->hookLists_ = 0;
    list.items.clear();
    list.next = 0;
  }
  routines_.Clear();
}

void Scene::EndObjects(const std::vector<GameObject*>& all) {
  for (GameObject* go : all) go->ending_ = true;
  for (GameObject* go : all) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
      }
    }
  }
  for (GameObject* go : all) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (c.ending_) continue;
      c.ending_ = true;
      if (c.awoken_ && &c != &go->transform()) c.OnDestroy();
    }
  }
  routines_.Clear();
  PruneTypeMatches();
  for (Component*& c : components_) {
    if (c && c->ending_) c = nullptr;
  }
  // An unload from a per-frame callback leaves the slots for the loop that is walking them.
  if (iterating_ == 0) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  }
}

void Scene::Clear() {
  if (clearing_) return;
  StopForEnd();
  while (!objects_.empty()) {
    // Objects made by destroy callbacks are ended in the next round.
    std::vector<GameObject*> all;
    for (auto& o : objects_) all.push_back(o.get());
    EndObjects(all);
    // Ownership is flat, so the order of freeing does not matter once the links are cut.
    for (GameObject* go : all) {
      go->transform().parent_ = nullptr;
      go->transform().children_.clear();
    }
    std::vector<std::unique_ptr<GameObject>> ending;
    auto keep = std::stable_partition(objects_.begin(), objects_.end(), [](const auto& o) { return !o->ending_; });
    ending.assign(std::make_move_iterator(keep), std::make_move_iterator(objects_.end()));
    objects_.erase(keep, objects_.end());
    ending.clear();
  }
  pendingAwake_.clear();
  pendingStart_.clear();
  destroyQueue_.clear();
  routines_.Clear();
  clearing_ = false;
}

void Scene::EndAtExit(std::unique_ptr<Scene> scene) {
  // Reachable from here to the end, so that a leak checker counts the scene as kept, not lost.
  static std::vector<Scene*>& kept = *new std::vector<Scene*>;
  if (!scene) return;
  Scene& s = *scene;
  kept.push_back(scene.release());
  if (s.clearing_) return;
  s.StopForEnd();
  for (;;) {
    // Objects made by destroy callbacks end in the next round, as in Clear.
    std::vector<GameObject*> all;
    for (auto& o : s.objects_) {
      if (!o->ending_) all.push_back(o.get());
    }
    if (all.empty()) break;
    s.EndObjects(all);
  }
}

void Destroy(GameObject& object, float delay) { object.scene().Destroy(object, delay); }
void Destroy(Component& component, float delay) { component.gameObject().scene().Destroy(component, delay); }

SceneBuild::SceneBuild() : scene_(Scene::Active()) {
  if (scene_) scene_->BeginBuild();
}

SceneBuild::~SceneBuild() {
  if (scene_) scene_->EndBuild();
}

}  // namespace engine

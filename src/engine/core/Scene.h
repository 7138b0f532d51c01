#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

// A module that joins the frame at fixed points (physics, tweens, input). Systems are made on
// first use and live as long as the scene.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void OnFrameBegin() {}                 // input
  virtual void OnPhysicsStep(float /*step*/) {}  // after the components' physics-step callbacks
  virtual void OnAfterRoutines() {}              // tweens
};

// The loaded scene: owns its objects and runs the frame in this order:
//   systems' frame begin (input) -> first-frame callbacks -> 0..n physics steps, each: per-step
//   callbacks, systems' step (simulate, contact callbacks), routines waiting for a step ->
//   first-frame callbacks of components made during the steps -> per-frame callbacks ->
//   routines -> systems after routines (tweens) -> late callbacks -> end-of-frame routines ->
//   deferred destroys.
// One scene is active at a time; GameObject::Create and the searches use it.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* Active();

  // Advances one frame of `unscaledDelta` seconds.
  void RunFrame(float unscaledDelta);
  // Game time not yet taken by a physics step, and how far game time is ahead of the last
  // step's. A replay's match resumes both where the recorded match had them at its start, so
  // that its steps fall in the same frames and a time read in a step stands to the frames'
  // times as it did.
  double physicsAccumulator() const { return physicsAccumulator_; }
  static double stepLag();
  void ResumeSteps(double accumulator, double stepLag);

  // While a build is open, creation callbacks wait so that fields set after AddComponent are in
  // place when they run (as for objects loaded with a scene or made from a template). Builds
  // nest; the outermost end runs the waiting callbacks in creation order.
  void BeginBuild();
  void EndBuild();

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const TypeMatch& m : MatchesOf<T>()) {
      if (!m.component->ending_ && (includeInactive || m.component->gameObject().activeInHierarchy()))
        return static_cast<T*>(m.cast);
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> result;
    for (const TypeMatch& m : MatchesOf<T>()) {
      if (!m.component->ending_ && (includeInactive || m.component->gameObject().activeInHierarchy()))
        result.push_back(static_cast<T*>(m.cast));
    }
    return result;
  }
  GameObject* Find(std::string_view name) const;
  std::vector<GameObject*> RootObjects() const;
  std::size_t ObjectCount() const { return objects_.size(); }

  template <class T>
  T& System() {
    auto it = systems_.find(typeid(T));
    if (it == systems_.end()) {
      auto system = std::make_unique<T>();
      T& ref = *system;
      systemOrder_.push_back(system.get());
      systems_.emplace(typeid(T), std::move(system));
      return ref;
    }
    return static_cast<T&>(*it->second);
  }
  template <class T>
  T* FindSystem() const {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  RoutineScheduler& routines() { return routines_; }

  // Deferred: the object (or component) ends after this frame's late work, or `delay` game
  // seconds later.
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Component& component, float delay = 0);
  // Ends everything at once (scene unload).
  void Clear();
  // For a program about to end: every object ends as in Clear, its disable and destroy
  // callbacks run (whatever one of them saves is saved), but nothing is freed; the scene is
  // kept to the end of the process, whose memory the system takes back at once, where freeing
  // a built game's thousands of objects one by one costs more than its first frame.
  static void EndAtExit(std::unique_ptr<Scene> scene);

 private:
  friend class GameObject;
  friend class Component;

  // The components that are a T, in creation order: cast once when a type is first searched
  // for, then kept up to date as components are made (each is cast to every searched type) and
  // end, instead of casting every component on every search.
  struct TypeMatch {
    Component* component;
    void* cast;  // the component as a T*
  };
  struct TypeMatches {
    // dynamic_cast to the searched type, remembered per component class (ComponentCast).
    void* (*cast)(Component*) = nullptr;
    std::vector<TypeMatch> matches;
  };
  template <class T>
  static void* CastTo(Component* c) {
    return ComponentCast<T>(c);
  }
  template <class T>
  const std::vector<TypeMatch>& MatchesOf() const {
    auto [it, added] = typeMatches_.try_emplace(typeid(T));
    TypeMatches& found = it->second;
    if (added) {
      found.cast = &CastTo<T>;
      for (Component* c : components_) {
        if (!c || c->ending_) continue;
        if (void* t = found.cast(c)) found.matches.push_back({c, t});
      }
    }
    return found.matches;
  }
  // Drops the ending components from the kept matches, before they are freed.
  void PruneTypeMatches();

  GameObject& NewObject(std::string name, Transform* parent);
  void Register(Component& c);
  void OnActivated(Component& c);
  void OnDeactivated(Component& c);
  void Awaken(Component& c);
  void RunStarts();
  void RunFixedStep();

  // The components that run a per-frame hook: started, enabled in an active object, not ending,
  // and of a class that overrides the hook, in creation order. A walk visits those on the list
  // when it reaches them: one that joins ahead of the walk's position runs in this walk, one
  // that leaves before its turn does not.
  struct HookList {
    std::vector<Component*> items;
    std::size_t next = 0;  // while walking, the index of the next to visit
    bool walking = false;
  };
  static constexpr std::size_t kHookCount = 3;
  static std::size_t HookIndex(std::uint8_t hook);
  static Component::HookClass& HookClassOf(const Component& c);
  template <class Call>
  void RunHook(std::uint8_t hook, Call call);
  // Puts the component on or takes it off each list after its state changed.
  void UpdateHooks(Component& c);
  // A default hook ran: the component's class leaves it empty.
  void LeftEmpty(Component& c, std::uint8_t hook);
  void ProcessDestroys();
  // The start of an end of everything: no hook or routine runs any more.
  void StopForEnd();
  // Ends the objects (all at once): disable callbacks, then destroy callbacks, then the scene's
  // lists let go of their components. Frees nothing.
  void EndObjects(const std::vector<GameObject*>& all);
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  // Disable and destroy callbacks; the component leaves the scene's lists afterwards.
  void EndComponent(Component& component);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order; null where one has ended
  std::array<HookList, kHookCount> hooks_;
  mutable std::unordered_map<std::type_index, TypeMatches> typeMatches_;
  std::uint64_t nextOrder_ = 0;
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Ref<Component>> pendingStart_;
  struct DelayedDestroy {
    Ref<Object> target;
    bool isObject;
    double at;
  };
  std::vector<DelayedDestroy> destroyQueue_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;
  RoutineScheduler routines_;
  double physicsAccumulator_ = 0;
  int buildDepth_ = 0;
  int iterating_ = 0;
  bool clearing_ = false;
};

// Ends an object or component at the end of this frame (or `delay` seconds later).
void Destroy(GameObject& object, float delay = 0);
void Destroy(Component& component, float delay = 0);

// Opens a build on the active scene for the lifetime of this guard.
class SceneBuild {
 public:
  SceneBuild();
  ~SceneBuild();
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;

 private:
  Scene* scene_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
struct Collision;
class Collider;

// A behaviour attached to a scene object. The scene calls the hooks in the order of the frame
// (see Scene): creation (Awake), enable, first frame (Start, before the first Update), each
// physics step (FixedUpdate), each frame (Update), late (LateUpdate), disable, destroy. The
// physics layer calls the contact hooks after each step.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;  // defined in GameObject.h

  // Timed routines owned by this component: they end when it is disabled or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The per-frame hooks. The scene runs each only for the components whose class overrides it:
  // the default, the first time it runs, tells the scene that the class leaves the hook empty,
  // and from then on no component of that class is visited for it. An override must therefore
  // never call these defaults.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}

 private:
  friend class GameObject;
  friend class Scene;
  friend struct ComponentEvents;

  // The per-frame hooks, as bits of hookLists_ and of the class's skip mask.
  enum Hook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
  struct HookClass;

  GameObject* gameObject_ = nullptr;
  HookClass* hookClass_ = nullptr;  // the hooks its class leaves empty, shared by the class
  std::uint64_t order_ = 0;         // creation order in its scene, the order of the hooks
  std::uint8_t hookLists_ = 0;      // the scene's per-hook lists it is on
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool ending_ = false;  // its destroy callbacks have run; it leaves the scene
};

// Lets engine modules outside the scene (physics) raise a component's contact hooks.
struct ComponentEvents {
  static void CollisionEnter(Component& c, const Collision& collision) { c.OnCollisionEnter(collision); }
  static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
};

}  // namespace engine

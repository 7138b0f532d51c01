#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/routine/Routine.h"

// A pool of reusable components of type T made from one template. Taken objects are active;
// returned objects are inactive and idle until taken again. Nothing here destroys an object:
// pooled objects live as long as their parent.
template <class T>
class BaseComPool {
 public:
  BaseComPool(engine::Transform* parent, engine::Prefab prefab)
      : parentTransform(parent), prefab_(std::move(prefab)) {}
  BaseComPool(const BaseComPool&) = delete;
  BaseComPool& operator=(const BaseComPool&) = delete;

  // Under this object new copies are placed.
  engine::Ref<engine::Transform> parentTransform;

  const engine::Prefab& Template() const { return prefab_; }

  // An idle object made active, or a new copy of the template when none is idle. Null only when
  // the pool has no usable template.
  T* Get() {
    while (!idle_.empty()) {
      engine::Ref<T> ref = idle_.back();
      idle_.pop_back();
      if (T* object = ref.get()) {
        object->gameObject().SetActive(true);
        return object;
      }
    }
    // A new copy is active from the start, so its enable callbacks run as it is made.
    return Create(true);
  }

  // Makes `object` inactive and idle. An object that is already idle stays idle once.
  void Return(T& object) {
    if (IsIdle(object)) return;
    object.gameObject().SetActive(false);
    idle_.emplace_back(&object);
  }

  bool IsIdle(const T& object) const {
    return std::any_of(idle_.begin(), idle_.end(), [&](const engine::Ref<T>& r) { return r.get() == &object; });
  }

  int IdleCount() const {
    return static_cast<int>(std::count_if(idle_.begin(), idle_.end(), [](const engine::Ref<T>& r) { return r != nullptr; }));
  }
  // Every object this pool has made that still exists, taken or idle.
  int CreatedCount() const {
    return static_cast<int>(
        std::count_if(created_.begin(), created_.end(), [](const engine::Ref<T>& r) { return r != nullptr; }));
  }
  template <class F>
  void ForEachCreated(F&& f) const {
    for (const auto& r : created_)
      if (T* object = r.get()) f(*object);
  }

  // The objects made that still exist, in the order they were made.
  std::vector<T*> Created() const {
    std::vector<T*> all;
    for (const auto& r : created_)
      if (T* object = r.get()) all.push_back(object);
    return all;
  }
  // The idle objects as places in Created(), the next to be taken last.
  std::vector<int> IdleOrder() const {
    const std::vector<T*> all = Created();
    std::vector<int> order;
    for (const auto& r : idle_) {
      auto it = std::find(all.begin(), all.end(), r.get());
      if (it != all.end()) order.push_back(static_cast<int>(it - all.begin()));
    }
    return order;
  }
  // For a replay, whose match must take the same objects in the same order as the recorded
  // one: makes idle objects until `count` exist, then stacks the idle ones as `order` lists
  // them (places in Created(); places out of range, or of objects in use, are left out).
  void Restore(int count, const std::vector<int>& order) {
    while (static_cast<int>(Created().size()) < count) {
      T* made = Create(false);
      if (!made) return;
      idle_.emplace_back(made);
    }
    const std::vector<T*> all = Created();
    std::vector<engine::Ref<T>> stacked;
    for (int i : order) {
      if (i < 0 || i >= static_cast<int>(all.size())) continue;
      T* object = all[static_cast<std::size_t>(i)];
      if (IsIdle(*object)) stacked.emplace_back(object);
    }
    idle_ = std::move(stacked);
  }

  // Makes idle objects, `perFrame` each frame, until `count` objects are idle. Owned by whoever
  // starts it; it ends early when the template is unusable.
  engine::Routine Preload(int count, int perFrame) {
    perFrame = std::max(perFrame, 1);
    while (IdleCount() < count) {
      for (int i = 0; i < perFrame && IdleCount() < count; ++i) {
        T* made = Create(false);
        if (!made) co_return;
        idle_.emplace_back(made);
      }
      co_await engine::Wait::NextFrame();
    }
  }

 private:
  // An idle copy is switched off inside the build, before its creation callbacks could run, so
  // those wait for its first use as they would for an object first enabled then.
  T* Create(bool active) {
    if (!prefab_) {
      // Once per pool: an unset template would otherwise fill the log every step.
      if (!reported_) engine::Log::Error("BaseComPool<" + engine::TypeNameOf<T>() + ">: no template to copy");
      reported_ = true;
      return nullptr;
    }
    T* component = nullptr;
    engine::GameObject* root = nullptr;
    {
      engine::SceneBuild build;
      root = &prefab_.Instantiate(parentTransform.get());
      if (!active) root->SetActive(false);
      component = root->GetComponent<T>();
    }
    if (!component) {
      engine::Log::Error("BaseComPool: the template '" + prefab_.name() + "' has no component of the pooled type");
      engine::Destroy(*root);
      prefab_ = engine::Prefab();
      reported_ = true;
      return nullptr;
    }
    created_.emplace_back(component);
    return component;
  }

  engine::Prefab prefab_;
  std::vector<engine::Ref<T>> idle_;
  std::vector<engine::Ref<T>> created_;
  bool reported_ = false;
};

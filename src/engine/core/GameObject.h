#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A scene object: a name, tag, layer and active flag, a transform and its components.
// Made with Create (in the active scene) and ended with engine::Destroy.
class GameObject : public Object {
 public:
  static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The first active object with this name in the active scene, or null.
  static GameObject* Find(std::string_view name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    Attach(std::move(component));
    return result;
  }

  template <class T>
  T* GetComponent() const {
    // Casts remembered per class: the interface and the game ask for components many times a
    // frame, mostly of objects that do not have them.
    for (const auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get()); t && IsUsable(*c)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> result;
    for (const auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get()); t && IsUsable(*c)) result.push_back(t);
    }
    return result;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 private:
  friend class Scene;
  friend class Component;
  friend class Transform;
  GameObject(Scene& scene, std::string name);

  void Attach(std::unique_ptr<Component> component);
  static bool IsUsable(const Component& c);
  void UpdateActiveInHierarchy();
  template <class F>
  void ForEachInHierarchy(bool includeInactive, F&& f) const;

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool ending_ = false;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class F>
void GameObject::ForEachInHierarchy(bool includeInactive, F&& f) const {
  if (!includeInactive && !activeInHierarchy_) return;
  if (f(*this)) return;
  for (Transform* child : transform_->children()) {
    child->gameObject().ForEachInHierarchy(includeInactive, f);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  ForEachInHierarchy(includeInactive, [&](const GameObject& go) {
    if (!found) found = go.GetComponent<T>();
    return found != nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> result;
  ForEachInHierarchy(includeInactive, [&](const GameObject& go) {
    for (T* t : go.GetComponents<T>()) result.push_back(t);
    return false;
  });
  return result;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent()) {
    if (T* found = t->gameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine

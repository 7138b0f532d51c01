#pragma once

// Pointer events for screen elements: the data each event carries, the handler interfaces
// components implement, the event system and its input module.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class BaseInputModule;
class GameObject;
class Graphic;

// One pointer (the mouse or a finger) as the event system follows it from press to release.
struct PointerEventData {
  static constexpr int kMouseId = -1;

  int pointerId = kMouseId;  // kMouseId, or the finger id of a touch
  Vector2 position;          // screen pixels, y up
  Vector2 delta;             // moved since the last frame
  Vector2 pressPosition;     // where the press began
  // What is under the pointer (the topmost element that catches it) and what the pointer is
  // over from there up the hierarchy.
  Ref<GameObject> pointerCurrentRaycast;
  Ref<GameObject> pointerEnter;
  std::vector<Ref<GameObject>> hovered;
  // The object that took the press (its pointer-down or click handler), the topmost element
  // pressed, and the object that takes the drag.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  bool eligibleForClick = false;
  bool dragging = false;
  // A drag may begin only after the pointer moved the system's drag threshold; a handler of
  // the potential drag may lift that (a scroll view follows the finger at once).
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = -1;  // unscaled seconds of the last click

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

// Handlers: a component that implements one of these receives that event when its object (or
// the nearest object above the pointer's element that has such a handler) is the target.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};
// Called each frame on the selected object.
class IUpdateSelectedHandler {
 public:
  virtual ~IUpdateSelectedHandler() = default;
  virtual void OnUpdateSelected() = 0;
};

// Sends events to the handlers of `target`, or of the nearest object above it that has one;
// returns the object that handled it, or null.
namespace ExecuteEvents {
template <class Handler>
GameObject* GetEventHandler(GameObject* target);
template <class Handler, class F>
GameObject* ExecuteHierarchy(GameObject* target, F&& call);
// Calls `call` on every enabled component of `target` itself that implements the handler.
template <class Handler, class F>
bool Execute(GameObject* target, F&& call);
}  // namespace ExecuteEvents

// Routes the pointer to the screen elements. One is current at a time: the first one enabled,
// or the one made current explicitly. Each frame (its Update) its input module reads
// engine::Input and sends the events: the pointer is tested against the canvases in draw order
// (the topmost element that catches the pointer is the target; masks clip, groups that do not
// block raycasts let it through), enter and exit as the element under it changes, down, up and
// click (a click only when the release is over the object that took the press), and drags once
// the pointer has moved `pixelDragThreshold` pixels. It also keeps the selected object.
class EventSystem : public Component {
 public:
  // Pixels a press must travel before it counts as a drag.
  int pixelDragThreshold = 10;

  static EventSystem* current();
  static void setCurrent(EventSystem* system);

  // Whether the mouse pointer is over an element that catches it.
  bool IsPointerOverGameObject() const;
  // The same for the touch of this finger; false when that finger is not down.
  bool IsPointerOverGameObject(int fingerId) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old object and selects the new one (null: nothing), telling both.
  void SetSelectedGameObject(GameObject* selected);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  BaseInputModule* module() const;
  Ref<GameObject> selected_;
  bool selecting_ = false;
};

// Finds what lies under a screen point and sends the pointer's events, for its event system
// on the same object.
class BaseInputModule : public Component {
 public:
  virtual bool IsOverElement(Vector2 screenPoint) const = 0;
  // One frame of input: the event system calls this from its Update.
  virtual void Process() {}
};

// Pointer and touch input from engine::Input. While fingers are down each finger is a pointer
// of its own; otherwise the mouse (button 0) is. Elements outside any canvas catch the pointer
// by their rectangle when they ask to (RectTransform::raycastTarget).
class StandaloneInputModule : public BaseInputModule {
 public:
  bool IsOverElement(Vector2 screenPoint) const override;
  void Process() override;

  // The pointer state of the mouse or a finger, if it is being followed.
  const PointerEventData* pointer(int pointerId) const;

 private:
  PointerEventData& PointerFor(int id, bool& created);
  void ProcessPress(PointerEventData& data, bool pressed, bool released);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
  GameObject* TopmostAt(Vector2 point) const;

  std::vector<PointerEventData> pointers_;
};

}  // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ExecuteEvents {

template <class Handler, class F>
bool Execute(GameObject* target, F&& call) {
  if (!target || !target->activeInHierarchy()) return false;
  // Handlers may add or remove components: take the list first.
  std::vector<Ref<Component>> found;
  for (Component* c : target->GetComponents<Component>()) {
    if (dynamic_cast<Handler*>(c) && c->isActiveAndEnabled()) found.emplace_back(c);
  }
  for (const Ref<Component>& c : found) {
    if (Component* live = c.get(); live && live->isActiveAndEnabled()) call(*dynamic_cast<Handler*>(live));
  }
  return !found.empty();
}

template <class Handler>
GameObject* GetEventHandler(GameObject* target) {
  for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent()) {
    for (Component* c : t->gameObject().GetComponents<Component>()) {
      if (dynamic_cast<Handler*>(c) && c->isActiveAndEnabled()) return &t->gameObject();
    }
  }
  return nullptr;
}

template <class Handler, class F>
GameObject* ExecuteHierarchy(GameObject* target, F&& call) {
  GameObject* handler = GetEventHandler<Handler>(target);
  if (handler) Execute<Handler>(handler, call);
  return handler;
}

}  // namespace engine::ExecuteEvents

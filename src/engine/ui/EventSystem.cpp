#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatcher.h"

namespace engine {
namespace {
Ref<EventSystem>& Current() {
  static Ref<EventSystem> system;
  return system;
}

// Two clicks closer together than this count as a double click.
constexpr double kDoubleClickSeconds = 0.3;

bool UnderCanvas(const GameObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return true;
  }
  return false;
}

// The object and everything above it.
std::vector<GameObject*> Chain(GameObject* object) {
  std::vector<GameObject*> chain;
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) chain.push_back(&t->gameObject());
  return chain;
}
}  // namespace

// ---- EventSystem ----

EventSystem* EventSystem::current() { return Current().get(); }

void EventSystem::setCurrent(EventSystem* system) { Current() = system; }

void EventSystem::OnEnable() {
  if (!current()) setCurrent(this);
}

void EventSystem::OnDisable() {
  if (current() == this) setCurrent(nullptr);
}

BaseInputModule* EventSystem::module() const { return GetComponent<BaseInputModule>(); }

void EventSystem::Update() {
  if (current() != this) return;
  if (BaseInputModule* m = module(); m && m->isActiveAndEnabled()) m->Process();
  if (GameObject* selected = selected_.get()) {
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
  }
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  // A handler that selects something else while being told would recurse: ignore it.
  if (selecting_ || selected_.get() == selected) return;
  selecting_ = true;
  GameObject* old = selected_.get();
  ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  selected_ = selected;
  ExecuteEvents::Execute<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject() const {
  BaseInputModule* m = module();
  return m && m->isActiveAndEnabled() && m->IsOverElement(Input::mousePosition());
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
  BaseInputModule* m = module();
  if (!m || !m->isActiveAndEnabled()) return false;
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch touch = Input::GetTouch(i);
    if (touch.fingerId == fingerId) return m->IsOverElement(touch.position);
  }
  return false;
}

// ---- StandaloneInputModule ----

GameObject* StandaloneInputModule::TopmostAt(Vector2 point) const {
  Scene& scene = gameObject().scene();
  std::vector<UiRaycastHit> hits = RaycastUi(scene, point);
  if (!hits.empty()) return hits.front().gameObject;
  // Elements outside canvases sit above nothing in particular: the latest made wins.
  GameObject* found = nullptr;
  for (RectTransform* element : RectTransform::All()) {
    if (element->raycastTarget && element->isActiveAndEnabled() && &element->gameObject().scene() == &scene &&
        !UnderCanvas(element->gameObject()) && element->ContainsScreenPoint(point)) {
      found = &element->gameObject();
    }
  }
  return found;
}

bool StandaloneInputModule::IsOverElement(Vector2 screenPoint) const {
  UpdateUiLayout(gameObject().scene());
  return TopmostAt(screenPoint) != nullptr;
}

const PointerEventData* StandaloneInputModule::pointer(int pointerId) const {
  for (const PointerEventData& p : pointers_) {
    if (p.pointerId == pointerId) return &p;
  }
  return nullptr;
}

PointerEventData& StandaloneInputModule::PointerFor(int id, bool& created) {
  for (PointerEventData& p : pointers_) {
    if (p.pointerId == id) {
      created = false;
      return p;
    }
  }
  created = true;
  pointers_.emplace_back();
  pointers_.back().pointerId = id;
  return pointers_.back();
}

void StandaloneInputModule::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
  // Leaving everything (a finger lifted): exit to every hovered object.
  if (!newEnter || !data.pointerEnter) {
    for (const Ref<GameObject>& h : data.hovered) {
      ExecuteEvents::Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    }
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (data.pointerEnter.get() == newEnter) return;
  std::vector<GameObject*> oldChain = Chain(data.pointerEnter.get());
  std::vector<GameObject*> newChain = Chain(newEnter);
  // Objects above both keep the pointer: they get neither exit nor enter.
  GameObject* common = nullptr;
  for (GameObject* o : newChain) {
    if (std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) {
      common = o;
      break;
    }
  }
  for (GameObject* o : oldChain) {
    if (o == common) break;
    ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h.get() == o || !h; });
  }
  data.pointerEnter = newEnter;
  for (GameObject* o : newChain) {
    if (o == common) break;
    ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    data.hovered.emplace_back(o);
  }
}

void StandaloneInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released) {
  GameObject* over = data.pointerCurrentRaycast.get();
  EventSystem* system = GetComponent<EventSystem>();
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    HandleEnterExit(data, over);
    // Pressing elsewhere than on the selected object deselects it.
    if (system && ExecuteEvents::GetEventHandler<ISelectHandler>(over) != system->currentSelectedGameObject()) {
      system->SetSelectedGameObject(nullptr);
    }
    GameObject* press =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const double now = Time::unscaledTime();
    if (press && press == data.pointerPress.get() && now - data.clickTime < kDoubleClickSeconds) {
      ++data.clickCount;
    } else {
      data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = press;
    data.rawPointerPress = over;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = data.pointerDrag.get()) {
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(
          drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
  }
  if (released) {
    GameObject* press = data.pointerPress.get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A click only where the press was taken: a pointer that slid off and was released
    // elsewhere clicks nothing.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (press && press == clickHandler && data.eligibleForClick) {
      ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging) {
      ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.dragging = false;
    data.pointerDrag = nullptr;
  }
}

void StandaloneInputModule::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    const float threshold = static_cast<float>(GetComponent<EventSystem>() ? GetComponent<EventSystem>()->pixelDragThreshold : 10);
    if (data.useDragThreshold && (data.position - data.pressPosition).sqrMagnitude() < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
    // A drag is not a click, even when the dragged object also takes clicks.
    data.eligibleForClick = false;
  }
  // Once something is dragged the press is over: the pressed object is released unclicked.
  if (GameObject* press = data.pointerPress.get(); press && press != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void StandaloneInputModule::ProcessMove(PointerEventData& data) { HandleEnterExit(data, data.pointerCurrentRaycast.get()); }

void StandaloneInputModule::Process() {
  Scene& scene = gameObject().scene();
  const int touches = Input::touchCount();
  std::vector<int> live;
  if (touches > 0) {
    UpdateUiLayout(scene);
    for (int i = 0; i < touches; ++i) {
      Touch touch = Input::GetTouch(i);
      bool created = false;
      PointerEventData& data = PointerFor(touch.fingerId, created);
      live.push_back(touch.fingerId);
      data.delta = created ? Vector2{} : touch.position - data.position;
      data.position = touch.position;
      data.pointerCurrentRaycast = TopmostAt(touch.position);
      const bool pressed = touch.phase == TouchPhase::Began;
      const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
      // A touch the platform took away (a call, a system gesture) is let go without a click.
      if (touch.phase == TouchPhase::Canceled) data.eligibleForClick = false;
      ProcessPress(data, pressed, released);
      if (!released) {
        ProcessMove(data);
        ProcessDrag(data);
      } else {
        // A lifted finger hovers nothing.
        HandleEnterExit(data, nullptr);
      }
    }
  } else {
    bool created = false;
    PointerEventData& data = PointerFor(PointerEventData::kMouseId, created);
    live.push_back(PointerEventData::kMouseId);
    const Vector2 position = Input::mousePosition();
    // Where nothing draws the interface (a headless run), a still mouse with nothing pressed or
    // dragged has nothing to tell: the interface is not laid out and hit for it. Drawn, it is
    // laid out each frame anyway, and what slides under a still mouse is hovered.
    const bool still = !UiIsDrawn(scene) && !created && position == data.position &&
                       !Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0) && !Input::GetMouseButtonUp(0) &&
                       !data.pointerPress && !data.pointerDrag;
    data.delta = created ? Vector2{} : position - data.position;
    data.position = position;
    if (!still) {
      UpdateUiLayout(scene);
      data.pointerCurrentRaycast = TopmostAt(position);
      ProcessPress(data, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
      ProcessMove(data);
      ProcessDrag(data);
    }
  }
  // Fingers that are gone and a mouse while fingers are down are forgotten, once they hold
  // nothing.
  std::erase_if(pointers_, [&](const PointerEventData& p) {
    return std::find(live.begin(), live.end(), p.pointerId) == live.end() && !p.pointerPress && !p.pointerDrag;
  });
}

}  // namespace engine

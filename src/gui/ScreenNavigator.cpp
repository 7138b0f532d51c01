#include "gui/ScreenNavigator.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBatcher.h"
#include "match/GameStateController.h"

using engine::Input;
using engine::KeyCode;
using engine::Selectable;
using engine::Vector2;

namespace {

int SortOrderOf(const engine::GameObject& object) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
    if (auto* canvas = t->gameObject().GetComponent<engine::Canvas>(); canvas && canvas->isRootCanvas())
      return canvas->sortOrder;
  }
  return std::numeric_limits<int>::min();
}

template <class Mark>
Selectable* TopmostMarked() {
  engine::Scene* scene = engine::Scene::Active();
  if (!scene) return nullptr;
  Selectable* best = nullptr;
  int bestOrder = std::numeric_limits<int>::min();
  for (Mark* mark : scene->FindObjectsOfType<Mark>()) {
    auto* button = mark->gameObject().template GetComponent<Selectable>();
    if (!button || !ScreenNavigator::IsPressable(*button)) continue;
    const int order = SortOrderOf(button->gameObject());
    if (!best || order > bestOrder) {
      best = button;
      bestOrder = order;
    }
  }
  return best;
}

// Screens drawn over everything else that take the pointer (a dim behind a dialog, an ad): the
// highest sort order among the screens showing something pressable.
int TopmostBlockingOrder() {
  engine::Scene* scene = engine::Scene::Active();
  int top = std::numeric_limits<int>::min();
  if (!scene) return top;
  for (Selectable* s : scene->FindObjectsOfType<Selectable>()) {
    if (!s->IsInteractable()) continue;
    top = std::max(top, SortOrderOf(s->gameObject()));
  }
  return top;
}

}  // namespace

bool ScreenNavigator::IsPressable(const Selectable& button) {
  if (!button.gameObject().activeInHierarchy() || !button.isActiveAndEnabled() || !button.IsInteractable()) return false;
  return SortOrderOf(button.gameObject()) >= TopmostBlockingOrder();
}

Selectable* ScreenNavigator::CurrentDefault() { return TopmostMarked<DefaultButton>(); }
Selectable* ScreenNavigator::CurrentBack() { return TopmostMarked<BackButton>(); }

Selectable* ScreenNavigator::FindButton(std::string_view name) {
  engine::Scene* scene = engine::Scene::Active();
  if (!scene) return nullptr;
  for (Selectable* s : scene->FindObjectsOfType<Selectable>()) {
    if (s->gameObject().name() == name && IsPressable(*s)) return s;
  }
  return nullptr;
}

Vector2 ScreenNavigator::ScreenCentre(const Selectable& button) {
  auto* rt = button.gameObject().GetComponent<engine::RectTransform>();
  if (!rt) return {};
  // Layouts place their children only when the interface is laid out, which a still pointer
  // no longer asks for every frame.
  engine::UpdateUiLayout(button.gameObject().scene());
  engine::Vector3 corners[4];
  rt->GetWorldCorners(corners);
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

void ScreenNavigator::BackButton::Awake() {
  if (auto* button = GetComponent<engine::Button>()) button->clickSound = engine::Button::kBackSound;
}

void ScreenNavigator::Submit(Selectable& button) {
  engine::PointerEventData data;
  data.position = ScreenCentre(button);
  data.pressPosition = data.position;
  engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(
      &button.gameObject(), [&](engine::IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void ScreenNavigator::Update() {
  auto* events = engine::EventSystem::current();
  if (Input::GetPointerDown()) keysLead_ = false;
  // Another screen on top: the selection moves to its default button (or goes, when the pointer
  // leads), never staying on a button of the screen underneath.
  Selectable* now = CurrentDefault();
  if (now != lastDefault_.get()) {
    lastDefault_ = now;
    if (events && !Input::textInputActive()) events->SetSelectedGameObject(keysLead_ && now ? &now->gameObject() : nullptr);
  }
  // Keys steer the fighter during a match, and type into a field being edited: the Return that
  // ends an edit confirms the text and presses nothing.
  if (Input::textInputThisFrame()) return;
  using GSC = GameStateController;
  const bool playing = GSC::NowStateIs(GSC::Game) || GSC::NowStateIs(GSC::CountDown);
  auto* system = engine::EventSystem::current();
  if (Input::GetBackButtonDown()) {
    if (Selectable* back = CurrentBack()) {
      Input::UseBackButton();
      Submit(*back);
    }
    return;
  }
  const bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::GamepadA) ||
                      Input::GetKeyDown(KeyCode::GamepadStart);
  Vector2 d{};
  if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::W)) d = {0, 1};
  if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::S)) d = {0, -1};
  if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) d = {-1, 0};
  if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) d = {1, 0};
  if (!submit && d.x == 0 && d.y == 0) return;
  // In a match the keys are the fighter's, unless a screen with a main button of its own is
  // shown over it (the pause menu).
  if (playing && !CurrentDefault()) return;
  keysLead_ = true;
  if (submit) {
    Selectable* selected = nullptr;
    if (system && system->currentSelectedGameObject())
      selected = system->currentSelectedGameObject()->GetComponent<Selectable>();
    if (!selected || !IsPressable(*selected)) selected = CurrentDefault();
    if (selected) Submit(*selected);
    return;
  }
  Move(d);
}

void ScreenNavigator::LateUpdate() {
  engine::RectTransform* frame = selectionFrame.get();
  if (!frame) return;
  auto* events = engine::EventSystem::current();
  Selectable* selected = nullptr;
  if (events && events->currentSelectedGameObject()) selected = events->currentSelectedGameObject()->GetComponent<Selectable>();
  const bool shown = keysLead_ && selected && IsPressable(*selected) && !Input::textInputActive();
  if (frame->gameObject().activeSelf() != shown) frame->gameObject().SetActive(shown);
  if (!shown) return;
  auto* rt = selected->GetComponent<engine::RectTransform>();
  auto* canvas = frame->gameObject().GetComponentInParent<engine::Canvas>();
  const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
  if (!rt || !(scale > 0)) return;
  engine::Vector3 corners[4];
  rt->GetWorldCorners(corners);
  const float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
  const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
  frame->transform().setPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
  frame->sizeDelta = {(x1 - x0) / scale + 2 * kFramePadding, (y1 - y0) / scale + 2 * kFramePadding};
}

void ScreenNavigator::Move(Vector2 direction) {
  auto* system = engine::EventSystem::current();
  engine::Scene* scene = engine::Scene::Active();
  if (!system || !scene) return;
  Selectable* from = nullptr;
  if (auto* selected = system->currentSelectedGameObject()) from = selected->GetComponent<Selectable>();
  if (!from || !IsPressable(*from)) {
    // The first key press only shows where the selection is.
    if (Selectable* start = CurrentDefault()) system->SetSelectedGameObject(&start->gameObject());
    return;
  }
  const Vector2 at = ScreenCentre(*from);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : scene->FindObjectsOfType<Selectable>()) {
    if (s == from || !IsPressable(*s)) continue;
    const Vector2 to = ScreenCentre(*s);
    const Vector2 v{to.x - at.x, to.y - at.y};
    const float along = v.x * direction.x + v.y * direction.y;
    if (along <= 1) continue;
    const float across = std::abs(v.x * direction.y - v.y * direction.x);
    // Straight ahead beats off to the side.
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  if (best) system->SetSelectedGameObject(&best->gameObject());
}

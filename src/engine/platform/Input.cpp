#include "engine/platform/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>

#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Button {
  bool held = false, down = false, up = false;
};

struct State {
  std::deque<InputEvent> queue;
  std::multimap<int, InputEvent> scheduled;  // equal frames keep the order they were queued in
  std::array<Button, 3> mouse{};
  Vector2 mousePosition;
  std::vector<Touch> touches;  // in the order they began
  std::map<int, Button> keys;
  bool paused = false;
  bool pauseChangedThisFrame = false;
  bool quit = false;
  std::string inputString;
  std::string composition;
  bool textInputActive = false;
  bool textInputThisFrame = false;
  bool backUsed = false;
  Vector2 stick;
  int frame = 0;
  Event<bool> onPause;
  Event<> onQuit;
};

std::unique_ptr<State>& StatePtr() {
  static std::unique_ptr<State> state;
  return state;
}

State& S() {
  auto& state = StatePtr();
  if (!state) {
    state = std::make_unique<State>();
    RunState::OnReset([] { StatePtr().reset(); });
  }
  return *state;
}

class InputSystem : public SceneSystem {
 public:
  void OnFrameBegin() override { Input::BeginFrame(Time::frameCount()); }
};

Touch* FindTouch(State& s, int id) {
  for (Touch& t : s.touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

bool Ended(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

Button* MouseButton(State& s, int button) {
  if (button < 0 || button >= static_cast<int>(s.mouse.size())) return nullptr;
  return &s.mouse[static_cast<std::size_t>(button)];
}

// An event that would undo, within the same frame, a change this frame already made: it waits
// for the next frame so that both changes are seen.
bool MustWait(State& s, const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::MouseDown:
      if (Button* b = MouseButton(s, e.id)) return b->up;
      return false;
    case K::MouseUp:
      if (Button* b = MouseButton(s, e.id)) return b->down;
      return false;
    case K::TouchDown: {
      Touch* t = FindTouch(s, e.id);
      return t && Ended(*t);
    }
    case K::TouchUp:
    case K::TouchCancel: {
      Touch* t = FindTouch(s, e.id);
      return t && t->phase == TouchPhase::Began;
    }
    case K::KeyDown: {
      auto it = s.keys.find(e.id);
      return it != s.keys.end() && it->second.up;
    }
    case K::KeyUp: {
      auto it = s.keys.find(e.id);
      return it != s.keys.end() && it->second.down;
    }
    case K::Pause:
    case K::Resume:
      return s.pauseChangedThisFrame;
    case K::MouseMove:
    case K::TouchMove:
    case K::Quit:
    case K::TextInput:
    case K::TextComposition:
      return false;
  }
  return false;
}

void MoveTouch(Touch& t, Vector2 p) {
  t.deltaPosition += p - t.position;
  t.position = p;
  if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
}

void Apply(State& s, const InputEvent& e, std::vector<bool>& pauseChanges) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::MouseDown:
      s.mousePosition = e.position;
      if (Button* b = MouseButton(s, e.id); b && !b->held) b->held = b->down = true;
      break;
    case K::MouseMove:
      s.mousePosition = e.position;
      break;
    case K::MouseUp:
      s.mousePosition = e.position;
      if (Button* b = MouseButton(s, e.id); b && b->held) {
        b->held = false;
        b->up = true;
      }
      break;
    case K::TouchDown:
      if (Touch* t = FindTouch(s, e.id)) {
        MoveTouch(*t, e.position);  // a second down for a finger that is down is a move
      } else {
        s.touches.push_back(Touch{e.id, TouchPhase::Began, e.position, {}});
      }
      break;
    case K::TouchMove:
      if (Touch* t = FindTouch(s, e.id); t && !Ended(*t)) MoveTouch(*t, e.position);
      break;
    case K::TouchUp:
      if (Touch* t = FindTouch(s, e.id); t && !Ended(*t)) {
        MoveTouch(*t, e.position);
        t->phase = TouchPhase::Ended;
      }
      break;
    case K::TouchCancel:
      if (Touch* t = FindTouch(s, e.id); t && !Ended(*t)) t->phase = TouchPhase::Canceled;
      break;
    case K::KeyDown: {
      Button& b = s.keys[e.id];
      if (!b.held) b.held = b.down = true;
      // Editing keys join the typed text in order; a held key's repeats count too.
      if (e.id == static_cast<int>(KeyCode::Backspace)) s.inputString.push_back('\b');
      if (e.id == static_cast<int>(KeyCode::Return)) s.inputString.push_back('\n');
      break;
    }
    case K::KeyUp: {
      Button& b = s.keys[e.id];
      if (b.held) {
        b.held = false;
        b.up = true;
      }
      break;
    }
    case K::Pause:
    case K::Resume: {
      bool pause = e.kind == K::Pause;
      if (pause != s.paused) {
        s.paused = pause;
        s.pauseChangedThisFrame = true;
        pauseChanges.push_back(pause);
      }
      break;
    }
    case K::Quit:
      s.quit = true;
      break;
    case K::TextInput:
      s.inputString += e.text;
      s.composition.clear();  // committing ends the composition
      break;
    case K::TextComposition:
      s.composition = e.text;
      break;
  }
}

}  // namespace

void Input::Install(Scene& scene) { scene.System<InputSystem>(); }

void Input::Queue(const InputEvent& e) {
  if (Scene* scene = Scene::Active()) Install(*scene);
  S().queue.push_back(e);
}

void Input::QueueAt(int frame, const InputEvent& e) {
  State& s = S();
  if (frame <= s.frame) {
    Queue(e);
    return;
  }
  if (Scene* scene = Scene::Active()) Install(*scene);
  s.scheduled.emplace(frame, e);
}

std::size_t Input::PendingCount() {
  State& s = S();
  return s.queue.size() + s.scheduled.size();
}

void Input::BeginFrame(int frame) {
  State& s = S();
  s.frame = frame;
  for (Button& b : s.mouse) b.down = b.up = false;
  for (auto& [key, b] : s.keys) b.down = b.up = false;
  s.inputString.clear();
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(), Ended), s.touches.end());
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  s.pauseChangedThisFrame = false;
  s.textInputThisFrame = s.textInputActive;
  s.backUsed = false;

  auto due = s.scheduled.upper_bound(frame);
  for (auto it = s.scheduled.begin(); it != due; ++it) s.queue.push_back(it->second);
  s.scheduled.erase(s.scheduled.begin(), due);

  std::vector<bool> pauseChanges;
  bool wasQuit = s.quit;
  while (!s.queue.empty() && !MustWait(s, s.queue.front())) {
    Apply(s, s.queue.front(), pauseChanges);
    s.queue.pop_front();
  }
  // Listeners run once the frame's whole input is in place, so what they read is consistent.
  for (bool pause : pauseChanges) s.onPause.Invoke(pause);
  if (s.quit && !wasQuit) s.onQuit.Invoke();
}

bool Input::GetPointerDown() {
  State& s = S();
  if (!s.touches.empty()) return s.touches.front().phase == TouchPhase::Began;
  return s.mouse[0].down;
}

bool Input::GetPointer() {
  State& s = S();
  if (!s.touches.empty()) return !Ended(s.touches.front());
  return s.mouse[0].held;
}

bool Input::GetPointerUp() {
  State& s = S();
  if (!s.touches.empty()) return Ended(s.touches.front());
  return s.mouse[0].up;
}

Vector2 Input::pointerPosition() {
  State& s = S();
  return s.touches.empty() ? s.mousePosition : s.touches.front().position;
}

bool Input::GetMouseButtonDown(int button) {
  Button* b = MouseButton(S(), button);
  return b && b->down;
}
bool Input::GetMouseButton(int button) {
  Button* b = MouseButton(S(), button);
  return b && b->held;
}
bool Input::GetMouseButtonUp(int button) {
  Button* b = MouseButton(S(), button);
  return b && b->up;
}
Vector2 Input::mousePosition() { return S().mousePosition; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
  State& s = S();
  if (index < 0 || index >= static_cast<int>(s.touches.size())) throw std::out_of_range("Input::GetTouch index");
  return s.touches[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key) {
  State& s = S();
  auto it = s.keys.find(static_cast<int>(key));
  return it != s.keys.end() && it->second.down;
}
bool Input::GetKey(KeyCode key) {
  State& s = S();
  auto it = s.keys.find(static_cast<int>(key));
  return it != s.keys.end() && it->second.held;
}
bool Input::GetKeyUp(KeyCode key) {
  State& s = S();
  auto it = s.keys.find(static_cast<int>(key));
  return it != s.keys.end() && it->second.up;
}

const std::string& Input::inputString() { return S().inputString; }
const std::string& Input::compositionString() { return S().composition; }
void Input::SetStick(Vector2 stick) { S().stick = stick; }
Vector2 Input::stick() { return S().stick; }

Vector2 Input::steering() {
  const Vector2 pad = S().stick;
  if (pad.sqrMagnitude() > 0) return pad.sqrMagnitude() > 1 ? pad.normalized() : pad;
  Vector2 keys{};
  if (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)) keys.x -= 1;
  if (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) keys.x += 1;
  if (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S)) keys.y -= 1;
  if (GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W)) keys.y += 1;
  return keys.sqrMagnitude() > 1 ? keys.normalized() : keys;
}

bool Input::GetLaunchDown() { return GetKeyDown(KeyCode::Space) || GetKeyDown(KeyCode::GamepadA); }

bool Input::textInputActive() { return S().textInputActive; }
void Input::SetTextInputActive(bool active) {
  State& s = S();
  s.textInputActive = active;
  if (active) s.textInputThisFrame = true;
}
bool Input::GetBackButtonDown() { return !S().backUsed && GetKeyDown(KeyCode::Escape); }
void Input::UseBackButton() { S().backUsed = true; }
bool Input::textInputThisFrame() {
  const State& s = S();
  return s.textInputActive || s.textInputThisFrame;
}

bool Input::paused() { return S().paused; }
bool Input::quitRequested() { return S().quit; }
Observable<bool>& Input::OnApplicationPause() { return S().onPause; }
Observable<>& Input::OnApplicationQuit() { return S().onQuit; }

}  // namespace engine

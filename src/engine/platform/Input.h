#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/rx/Event.h"

namespace engine {

class Scene;

enum class KeyCode { None, Escape, Space, Return, Backspace, Delete, LeftArrow, RightArrow, Home, End, Tab,
                     UpArrow, DownArrow, W, A, S, D, GamepadA, P, GamepadStart };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;       // pixels, y up from the bottom edge (as engine::Screen)
  Vector2 deltaPosition;  // moved since the last frame
};

// One raw happening from the front (window, device) or from a script. Positions are pixels
// with y up from the bottom edge.
struct InputEvent {
  enum class Kind { MouseDown, MouseMove, MouseUp, TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, Pause,
                    Resume, Quit, TextInput, TextComposition };
  Kind kind = Kind::MouseMove;
  int id = 0;  // mouse button, finger id or KeyCode
  Vector2 position;
  std::string text = {};  // TextInput: the characters typed; TextComposition: the text being composed

  static InputEvent MouseDown(Vector2 p, int button = 0) { return {Kind::MouseDown, button, p}; }
  static InputEvent MouseMove(Vector2 p) { return {Kind::MouseMove, 0, p}; }
  static InputEvent MouseUp(Vector2 p, int button = 0) { return {Kind::MouseUp, button, p}; }
  static InputEvent TouchDown(int finger, Vector2 p) { return {Kind::TouchDown, finger, p}; }
  static InputEvent TouchMove(int finger, Vector2 p) { return {Kind::TouchMove, finger, p}; }
  static InputEvent TouchUp(int finger, Vector2 p) { return {Kind::TouchUp, finger, p}; }
  static InputEvent TouchCancel(int finger) { return {Kind::TouchCancel, finger, {}}; }
  static InputEvent KeyDown(KeyCode k) { return {Kind::KeyDown, static_cast<int>(k), {}}; }
  static InputEvent KeyUp(KeyCode k) { return {Kind::KeyUp, static_cast<int>(k), {}}; }
  static InputEvent Pause() { return {Kind::Pause, 0, {}}; }
  static InputEvent Resume() { return {Kind::Resume, 0, {}}; }
  static InputEvent Quit() { return {Kind::Quit, 0, {}}; }
  // Characters typed (UTF-8), after any composition: from the keyboard, an on-screen keyboard
  // or an input method committing its text.
  static InputEvent TextInput(std::string utf8) { return {Kind::TextInput, 0, {}, std::move(utf8)}; }
  // What an input method is composing and has not committed yet; empty when it ends.
  static InputEvent TextComposition(std::string utf8) { return {Kind::TextComposition, 0, {}, std::move(utf8)}; }
};

// What the player does, as the game reads it during a frame. The front queues raw events as
// they arrive; they take effect together at the start of the next frame, so every query gives
// the same answer for the whole frame and "went down" / "went up" hold for exactly one frame.
// A press and its release that arrive between the same two frames are split over two frames,
// so that a quick click is never lost and is seen held for one frame.
//
// Frames begin through the scene's input system (Install); headless runs and tests queue
// events with Queue / QueueAt instead of a front.
class Input {
 public:
  // Makes `scene` begin each frame with the queued input. Queueing installs on the active scene.
  static void Install(Scene& scene);

  // Takes effect at the next frame's start.
  static void Queue(const InputEvent& e);
  // Takes effect at the start of frame `frame` (Time::frameCount() during that frame); a frame
  // already begun means the next one.
  static void QueueAt(int frame, const InputEvent& e);
  static std::size_t PendingCount();

  // Applies what is due for frame `frame`. The input system calls this at each frame's start.
  static void BeginFrame(int frame);

  // The primary pointer: the first touch while there are touches, else mouse button 0.
  static bool GetPointerDown();  // went down this frame
  static bool GetPointer();      // down this frame (also in the frame it went down)
  static bool GetPointerUp();    // released this frame
  static Vector2 pointerPosition();

  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();

  static int touchCount();
  static Touch GetTouch(int index);  // index in [0, touchCount()); throws std::out_of_range otherwise

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // The text typed this frame, UTF-8, in the order it came, with '\b' for each press (and
  // repeat) of Backspace and '\n' for Return, so that an editor can replay it in order.
  static const std::string& inputString();
  // The text an input method is composing now (shown by the focused field, not yet its text).
  static const std::string& compositionString();
  // Whether an editable field has the focus: the front then asks its platform for text input
  // (an on-screen keyboard, an input method).
  static bool textInputActive();
  static void SetTextInputActive(bool active);
  // Whether a field had the focus at any time in this frame: the keys of the frame were typed
  // into it. Return and Escape that end an edit are the field's, whichever of the field and a
  // screen hears them first.
  static bool textInputThisFrame();

  // A game controller's left stick, dead zone already taken off (the front sets it as it
  // moves); (0, 0) when there is none.
  static void SetStick(Vector2 stick);
  static Vector2 stick();
  // Where the player steers without the pointer, at most length 1, y up the screen: the stick,
  // else the arrow keys or WASD held.
  static Vector2 steering();
  // Space or the controller's A went down: the keyboard's way of letting a ball go.
  static bool GetLaunchDown();

  // The back key (Escape on the desktop, a controller's B), until a screen has used it in this
  // frame: one press goes back one step, whichever screen hears it first.
  static bool GetBackButtonDown();
  static void UseBackButton();
  static bool GetBackButtonUp() { return GetKeyUp(KeyCode::Escape); }

  static bool paused();
  static bool quitRequested();
  // true when the application goes to the background, false when it comes back; raised at the
  // start of the frame, only when the state changes.
  static Observable<bool>& OnApplicationPause();
  // The application is about to close; raised at the start of its last frame.
  static Observable<>& OnApplicationQuit();
};

}  // namespace engine

#pragma once

// Controls the pointer can press: the base (states and their tints) and the push button.

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include <string>

#include "engine/rx/Event.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Graphic;

// The tints of a control's target graphic by state, multiplied over its own colour and faded
// over `fadeDuration` seconds of unscaled time.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = Color::FromBytes(245, 245, 245);
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color selectedColor = Color::FromBytes(245, 245, 245);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

// A control with states: normal, highlighted (the pointer is over it), pressed (held down on
// it), selected (the event system's selected object) and disabled (not interactable, or under a
// group that is not). Its target graphic (by default the graphic on its own object) is tinted
// for the state. Derived controls override the pointer handlers and call these first.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable);
  // Interactable itself and not locked by a group above it.
  bool IsInteractable() const;

  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void Select();

  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Tints for the state; `instant` skips the fade.
  virtual void DoStateTransition(SelectionState state, bool instant);

 private:
  void Refresh(bool instant);
  bool interactable_ = true;
  bool pointerInside_ = false, pointerDown_ = false, selected_ = false;
  bool shown_ = false;
  SelectionState shownState_ = SelectionState::Normal;
};

// A push button: a click on it (press and release over it, while interactable) raises onClick
// and plays its sound (none when empty).
class Button : public Selectable, public IPointerClickHandler {
 public:
  static constexpr const char* kPressSound = "ui_click";
  static constexpr const char* kBackSound = "ui_back";

  Event<> onClick;
  std::string clickSound = kPressSound;

  void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace engine

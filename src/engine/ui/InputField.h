#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/rx/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Image;
class Text;

// A single-line text entry. Pressing it (or selecting it) gives it the focus: it then takes the
// text typed on the platform (engine::Input::inputString, including what an input method
// commits) at the caret, shows what an input method is still composing at the caret without
// making it part of the text, and draws a blinking caret or the selection. Backspace and Delete
// remove the selection or one character, the arrows, Home and End move the caret, Return ends
// the edit, Escape ends it and puts back the text it started with. Losing the focus ends it too;
// each end raises onEndEdit.
//
// Positions (caret, selection) count characters (Unicode code points), as does
// `characterLimit` (0: no limit). The text is shown in `textComponent`; `placeholder` shows
// while the text is empty.
class InputField : public Selectable, public IUpdateSelectedHandler {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;
  float caretBlinkRate = 0.85f;  // blinks per second
  float caretWidth = 2;
  Color caretColor = Color::FromBytes(50, 50, 50);
  Color selectionColor = Color::FromBytes(168, 206, 255, 192);
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;
  // Heard for every change the player types (none when empty); text set by code is silent.
  std::string typeSound = "ui_type";

  const std::string& text() const { return text_; }
  // Replaces the text (cut to the limit), keeping the caret inside it; raises onValueChanged
  // when it changed.
  void setText(std::string text);
  void SetTextWithoutNotify(std::string text);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  int caretPosition() const { return caret_; }
  void setCaretPosition(int position);
  int selectionAnchorPosition() const { return anchor_; }
  int selectionFocusPosition() const { return caret_; }
  // Selects [anchor, focus) (in either order); the caret sits at the focus.
  void SetSelection(int anchor, int focus);
  void SelectAll() { SetSelection(0, length()); }
  // The text being composed by an input method, shown at the caret.
  const std::string& compositionString() const { return composition_; }

  // Feeds typed text as Input::inputString gives it ('\b' deletes, '\n' ends the edit).
  void ProcessTyped(const std::string& typed);

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnUpdateSelected() override;

 protected:
  void Start() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  int length() const;
  void Insert(const std::string& utf8);
  void DeleteSelection();
  void Changed();
  void Typed();
  void EndEdit(bool restore);
  void UpdateLabel();
  void UpdateCaret();
  int CharacterAt(Vector2 screenPoint);
  float CaretX(int character);

  std::string text_;
  std::string original_;
  std::string composition_;
  int caret_ = 0, anchor_ = 0;
  bool focused_ = false;
  double blinkStart_ = 0;
  Ref<Image> caretImage_;
  Ref<Image> selectionImage_;
};

}  // namespace engine

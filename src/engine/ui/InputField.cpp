#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CodePoints(const std::string& s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

// The byte where code point `index` starts (the end for an index past it).
std::size_t ByteOf(const std::string& s, int index) {
  std::size_t b = 0;
  for (int i = 0; i < index && b < s.size(); ++i) {
    ++b;
    while (b < s.size() && IsContinuation(s[b])) ++b;
  }
  return b;
}

// Text a single line can hold: no line breaks or other control characters.
std::string Printable(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace

int InputField::length() const { return CodePoints(text_); }

void InputField::Start() {
  Selectable::Start();
  // Typed angle brackets are text, not markup.
  if (Text* label = textComponent.get()) label->richText = false;
  UpdateLabel();
}

void InputField::OnDisable() {
  if (focused_) EndEdit(false);
  Selectable::OnDisable();
}

void InputField::SetTextWithoutNotify(std::string text) {
  text = Printable(text);
  if (characterLimit > 0 && CodePoints(text) > characterLimit) text.resize(ByteOf(text, characterLimit));
  text_ = std::move(text);
  caret_ = std::min(caret_, length());
  anchor_ = std::min(anchor_, length());
  UpdateLabel();
}

void InputField::setText(std::string text) {
  const std::string before = text_;
  SetTextWithoutNotify(std::move(text));
  if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::setCaretPosition(int position) {
  caret_ = anchor_ = std::clamp(position, 0, length());
  blinkStart_ = Time::unscaledTime();
  UpdateCaret();
}

void InputField::SetSelection(int anchor, int focus) {
  anchor_ = std::clamp(anchor, 0, length());
  caret_ = std::clamp(focus, 0, length());
  UpdateCaret();
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  original_ = text_;
  composition_.clear();
  caret_ = anchor_ = length();
  blinkStart_ = Time::unscaledTime();
  Input::SetTextInputActive(true);
  UpdateLabel();
}

void InputField::DeactivateInputField() {
  if (focused_) EndEdit(false);
}

void InputField::EndEdit(bool restore) {
  focused_ = false;
  composition_.clear();
  Input::SetTextInputActive(false);
  if (restore && text_ != original_) {
    text_ = original_;
    caret_ = anchor_ = std::min(caret_, length());
    onValueChanged.Invoke(text_);
  }
  anchor_ = caret_;
  UpdateLabel();
  onEndEdit.Invoke(text_);
}

void InputField::DeleteSelection() {
  const int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  if (from == to) return;
  const std::size_t b0 = ByteOf(text_, from), b1 = ByteOf(text_, to);
  text_.erase(b0, b1 - b0);
  caret_ = anchor_ = from;
}

void InputField::Insert(const std::string& utf8) {
  std::string add = Printable(utf8);
  if (add.empty()) return;
  DeleteSelection();
  if (characterLimit > 0) {
    const int room = characterLimit - length();
    if (room <= 0) return;
    if (CodePoints(add) > room) add.resize(ByteOf(add, room));
  }
  text_.insert(ByteOf(text_, caret_), add);
  caret_ = anchor_ = caret_ + CodePoints(add);
}

void InputField::Changed() {
  blinkStart_ = Time::unscaledTime();
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::Typed() {
  if (!typeSound.empty()) Audio::Play(typeSound, 1, 1, {0.1f, 0.08f});
  Changed();
}

void InputField::ProcessTyped(const std::string& typed) {
  if (!focused_ || typed.empty()) return;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    const std::string before = text_;
    Insert(pending);
    pending.clear();
    if (text_ != before) Typed();
  };
  for (char c : typed) {
    if (c == '\b') {
      flush();
      if (anchor_ != caret_) {
        DeleteSelection();
      } else if (caret_ > 0) {
        anchor_ = caret_ - 1;
        DeleteSelection();
      } else {
        continue;
      }
      Typed();
    } else if (c == '\n' || c == '\r') {
      flush();
      EndEdit(false);
      if (EventSystem* system = EventSystem::current(); system && system->currentSelectedGameObject() == &gameObject()) {
        system->SetSelectedGameObject(nullptr);
      }
      return;
    } else {
      pending.push_back(c);
    }
  }
  flush();
}

void InputField::OnUpdateSelected() {
  if (!focused_) return;
  if (Input::compositionString() != composition_) {
    composition_ = Input::compositionString();
    UpdateLabel();
  }
  if (Input::GetKeyDown(KeyCode::Escape)) {
    EndEdit(true);
    return;
  }
  ProcessTyped(Input::inputString());
  if (!focused_) return;
  const int before = caret_;
  if (Input::GetKeyDown(KeyCode::Delete)) {
    if (anchor_ == caret_ && caret_ < length()) anchor_ = caret_ + 1;
    if (anchor_ != caret_) {
      DeleteSelection();
      Typed();
    }
  }
  if (Input::GetKeyDown(KeyCode::LeftArrow)) setCaretPosition(anchor_ != caret_ ? std::min(anchor_, caret_) : caret_ - 1);
  if (Input::GetKeyDown(KeyCode::RightArrow)) setCaretPosition(anchor_ != caret_ ? std::max(anchor_, caret_) : caret_ + 1);
  if (Input::GetKeyDown(KeyCode::Home)) setCaretPosition(0);
  if (Input::GetKeyDown(KeyCode::End)) setCaretPosition(length());
  if (caret_ != before) UpdateCaret();
}

void InputField::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!IsInteractable()) return;
  ActivateInputField();
  composition_.clear();
  UpdateLabel();
  setCaretPosition(CharacterAt(eventData.position));
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  DeactivateInputField();
  Selectable::OnDeselect();
}

void InputField::UpdateLabel() {
  Text* label = textComponent.get();
  if (label) {
    std::string shown = text_;
    if (focused_ && !composition_.empty()) shown.insert(ByteOf(shown, caret_), composition_);
    label->text = std::move(shown);
  }
  if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty() && composition_.empty());
  UpdateCaret();
}

float InputField::CaretX(int character) {
  Text* label = textComponent.get();
  if (!label) return 0;
  const TextLayout& layout = label->layout();
  const Rect r = label->rectTransform() ? label->rectTransform()->rect() : Rect{};
  // The shown text has the composition at the caret; the caret stands after it.
  int shownIndex = character;
  if (focused_ && !composition_.empty() && character >= caret_) shownIndex += CodePoints(composition_);
  const std::size_t byte = ByteOf(label->text, shownIndex);
  const GlyphQuad* last = nullptr;
  for (const GlyphQuad& g : layout.glyphs) {
    if (static_cast<std::size_t>(g.sourceByte) >= byte) return g.position.x;
    last = &g;
  }
  if (last) return last->position.x + last->position.width;
  // No glyphs: where the alignment starts an empty line.
  const int column = static_cast<int>(label->alignment) % 3;
  return r.width * 0.5f * static_cast<float>(column);
}

int InputField::CharacterAt(Vector2 screenPoint) {
  Text* label = textComponent.get();
  if (!label || !label->rectTransform()) return length();
  Vector3 local = label->transform().InverseTransformPoint({screenPoint.x, screenPoint.y, label->transform().position().z});
  const float x = local.x - label->rectTransform()->rect().x;
  // The nearest boundary between characters.
  int best = 0;
  float bestDistance = std::fabs(x - CaretX(0));
  for (int i = 1; i <= length(); ++i) {
    const float d = std::fabs(x - CaretX(i));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void InputField::UpdateCaret() {
  Text* label = textComponent.get();
  if (!label) return;
  auto make = [&](Ref<Image>& image, const char* name) -> Image& {
    if (!image) {
      GameObject& go = GameObject::Create(name, &label->transform());
      auto& rt = go.AddComponent<RectTransform>();
      rt.anchorMin = {0, 0};
      rt.anchorMax = {0, 1};
      rt.pivot = {0, 0.5f};
      rt.sizeDelta = {0, 0};
      Image& made = go.AddComponent<Image>();
      made.raycastTarget = false;
      image = &made;
    }
    return *image;
  };
  const bool selecting = focused_ && anchor_ != caret_;
  const bool showCaret = focused_ && !selecting;
  if (!showCaret && !caretImage_ && !selecting && !selectionImage_) return;
  Image& caret = make(caretImage_, "Caret");
  Image& selection = make(selectionImage_, "Selection");
  // The caret blinks by its alpha: switching it on and off would make the canvas look at its
  // whole element list again twice a second.
  const double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0;
  const bool blinkOn = period <= 0 || std::fmod(Time::unscaledTime() - blinkStart_, period) < period * 0.5;
  caret.color = caretColor;
  if (!blinkOn) caret.color.a = 0;
  selection.color = selectionColor;
  if (caret.enabled() != showCaret) caret.setEnabled(showCaret);
  if (selection.enabled() != selecting) selection.setEnabled(selecting);
  if (showCaret) {
    RectTransform& rt = *caret.rectTransform();
    rt.sizeDelta = {caretWidth, 0};
    rt.setAnchoredPosition({CaretX(caret_) - caretWidth * 0.5f, 0});
  }
  if (selecting) {
    const float x0 = CaretX(std::min(anchor_, caret_)), x1 = CaretX(std::max(anchor_, caret_));
    RectTransform& rt = *selection.rectTransform();
    rt.sizeDelta = {x1 - x0, 0};
    rt.setAnchoredPosition({x0, 0});
  }
}

void InputField::LateUpdate() {
  if (focused_ || caretImage_) UpdateCaret();
}

}  // namespace engine

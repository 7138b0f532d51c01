#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Input.h"
#include "engine/tween/UiTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiModelView.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;
using engine::Vector2;

class WidgetTest : public ui_test::UiFixture {
 protected:
  WidgetTest() {
    engine::GameObject& holder = engine::GameObject::Create("EventSystem");
    system_ = &holder.AddComponent<engine::EventSystem>();
    holder.AddComponent<engine::StandaloneInputModule>();
    engine::EventSystem::setCurrent(system_);
  }
  ~WidgetTest() override { engine::EventSystem::setCurrent(nullptr); }
  void Send(InputEvent e) {
    Input::Queue(e);
    Frames();
  }

  // A 600 x 100 field centred on the screen, its text laid out from the left.
  engine::InputField& Field() {
    engine::RectTransform& rt = Element("Field", {}, {600, 100});
    rt.gameObject().AddComponent<engine::Image>();
    engine::RectTransform& textRect = Element("Text", {}, {600, 100}, &rt.transform());
    auto& label = textRect.gameObject().AddComponent<engine::Text>();
    label.fontSize = 40;  // 20 pixels a character
    label.alignment = engine::TextAnchor::MiddleLeft;
    auto& field = rt.gameObject().AddComponent<engine::InputField>();
    field.textComponent = &label;
    return field;
  }

  engine::EventSystem* system_ = nullptr;
};

// ---- Input field ----

TEST_F(WidgetTest, AFieldTakesTypedTextAtTheCaretUpToItsLimit) {
  engine::InputField& field = Field();
  field.characterLimit = 5;
  std::vector<std::string> changes, ends;
  field.onValueChanged.SubscribeForever([&](std::string s) { changes.push_back(s); });
  field.onEndEdit.SubscribeForever([&](std::string s) { ends.push_back(s); });
  Frames();
  Send(InputEvent::MouseDown({540, 960}));
  Send(InputEvent::MouseUp({540, 960}));
  ASSERT_TRUE(field.isFocused());
  EXPECT_TRUE(Input::textInputActive());
  Send(InputEvent::TextInput("héllo world"));
  EXPECT_EQ(field.text(), "héllo");  // five characters, not five bytes
  EXPECT_EQ(field.caretPosition(), 5);
  Send(InputEvent::KeyDown(KeyCode::Backspace));
  Send(InputEvent::KeyUp(KeyCode::Backspace));
  Send(InputEvent::KeyDown(KeyCode::Home));
  Send(InputEvent::TextInput("<"));
  EXPECT_EQ(field.textComponent->text, "<héll");  // markup-free: shown as typed
  EXPECT_FALSE(field.textComponent->richText);
  Send(InputEvent::KeyDown(KeyCode::Return));
  EXPECT_FALSE(field.isFocused());
  EXPECT_FALSE(Input::textInputActive());
  EXPECT_EQ(changes, (std::vector<std::string>{"héllo", "héll", "<héll"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"<héll"}));
  // Each typed change ticks; text set by code is silent.
  field.setText("quiet");
  std::size_t ticks = 0;
  for (const engine::Audio::Request& r : engine::Audio::Requests()) ticks += r.name == field.typeSound;
  EXPECT_EQ(ticks, 3u);
}

TEST_F(WidgetTest, AComposedTextShowsAtTheCaretUntilCommittedAndEscapePutsTheTextBack) {
  engine::InputField& field = Field();
  field.SetTextWithoutNotify("ab");
  Frames();
  field.Select();
  field.setCaretPosition(1);
  Send(InputEvent::TextComposition("に"));
  EXPECT_EQ(field.text(), "ab");
  EXPECT_EQ(field.textComponent->text, "aにb");
  Send(InputEvent::TextComposition("日本"));
  EXPECT_EQ(field.textComponent->text, "a日本b");
  Send(InputEvent::TextInput("日本"));
  EXPECT_EQ(field.text(), "a日本b");
  EXPECT_EQ(field.caretPosition(), 3);
  EXPECT_TRUE(field.compositionString().empty());
  Send(InputEvent::KeyDown(KeyCode::Escape));
  EXPECT_EQ(field.text(), "ab");
  EXPECT_FALSE(field.isFocused());
}

TEST_F(WidgetTest, APressPlacesTheCaretBetweenTheNearestCharactersAndSelectionIsReplaced) {
  engine::InputField& field = Field();
  field.SetTextWithoutNotify("abcdef");
  Frames();
  // The text starts at x = 240; each character is 20 wide: x = 301 is nearest the boundary 3.
  Send(InputEvent::MouseDown({301, 960}));
  Send(InputEvent::MouseUp({301, 960}));
  EXPECT_EQ(field.caretPosition(), 3);
  field.SetSelection(1, 4);
  Send(InputEvent::TextInput("X"));
  EXPECT_EQ(field.text(), "aXef");
  Send(InputEvent::KeyDown(KeyCode::Delete));
  EXPECT_EQ(field.text(), "aXf");
  // Pressing elsewhere ends the edit.
  Send(InputEvent::KeyUp(KeyCode::Delete));
  Send(InputEvent::MouseDown({100, 100}));
  EXPECT_FALSE(field.isFocused());
}

// ---- Scroll view ----

class ScrollTest : public WidgetTest {
 protected:
  // A 400 x 400 viewport centred on the screen over content 400 x 1200 anchored to its top.
  engine::ScrollRect& List() {
    engine::RectTransform& view = Element("Scroll", {}, {400, 400});
    view.gameObject().AddComponent<engine::Image>();
    view.gameObject().AddComponent<engine::RectMask2D>();
    engine::RectTransform& content = Element("Content", {}, {400, 1200}, &view.transform());
    content.anchorMin = content.anchorMax = {0.5f, 1};
    content.pivot = {0.5f, 1};
    content.setAnchoredPosition({0, 0});
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    scroll.content = &content;
    scroll.horizontal = false;
    return scroll;
  }
};

TEST_F(ScrollTest, TheNormalisedPositionRunsFromTheBottomToTheTopOfTheContent) {
  engine::ScrollRect& scroll = List();
  Layout();
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4f);
  scroll.setVerticalNormalizedPosition(0);
  EXPECT_NEAR(scroll.content->anchoredPosition().y, 800, 1e-3f);
  scroll.setVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(scroll.content->anchoredPosition().y, 600, 1e-3f);
}

TEST_F(ScrollTest, ADragMovesTheContentAndItGlidesOnThenSlows) {
  engine::ScrollRect& scroll = List();
  std::vector<float> positions;
  scroll.onValueChanged.SubscribeForever([&](Vector2 p) { positions.push_back(p.y); });
  SetFrameSeconds(1.0f / 60);
  Frames();
  Send(InputEvent::MouseDown({540, 900}));
  for (int i = 1; i <= 10; ++i) Send(InputEvent::MouseMove({540, 900.0f + 20.0f * static_cast<float>(i)}));
  // The content followed the pointer from where the drag began (one move, past the threshold,
  // after the press), without jumping by the threshold.
  EXPECT_NEAR(scroll.content->anchoredPosition().y, 180, 1e-3f);
  Send(InputEvent::MouseUp({540, 1100}));
  const float released = scroll.content->anchoredPosition().y;
  EXPECT_GT(scroll.velocity().y, 0);
  Frames(30);
  const float later = scroll.content->anchoredPosition().y;
  EXPECT_GT(later, released + 20);
  const float speed = scroll.velocity().y;
  Frames(30);
  EXPECT_LT(scroll.velocity().y, speed);
  EXPECT_FALSE(positions.empty());
  EXPECT_LT(positions.back(), 1);
}

TEST_F(ScrollTest, PulledPastTheTopItStretchesLessAndSpringsBack) {
  engine::ScrollRect& scroll = List();
  SetFrameSeconds(1.0f / 60);
  Frames();
  Send(InputEvent::MouseDown({540, 1000}));
  Send(InputEvent::MouseMove({540, 900}));
  Send(InputEvent::MouseMove({540, 800}));  // 200 pixels down, past the top
  const float pulled = scroll.content->anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -200);
  Send(InputEvent::MouseUp({540, 800}));
  Frames(60);
  EXPECT_NEAR(scroll.content->anchoredPosition().y, 0, 0.5f);
}

// ---- Text ----

TEST_F(WidgetTest, MarkupColoursTheGlyphsItWraps) {
  auto& label = Element("Label", {}, {400, 40}).gameObject().AddComponent<engine::Text>();
  label.fontSize = 20;
  label.color = engine::Color::white();
  label.text = "a<color=#FF0000FF>bc</color>d";
  const engine::UiMesh& mesh = Collect();
  ASSERT_EQ(mesh.vertices.size(), 4u * 4);
  const engine::Color red{1, 0, 0, 1};
  EXPECT_EQ(mesh.vertices[0].color, engine::Color::white());
  EXPECT_EQ(mesh.vertices[4].color, red);
  EXPECT_EQ(mesh.vertices[8].color, red);
  EXPECT_EQ(mesh.vertices[12].color, engine::Color::white());
}

// ---- Models under elements ----

TEST_F(WidgetTest, AModelViewDrawsItsModelInItsPlaceOnTheUiLayer) {
  engine::RectTransform& slot = Element("Slot", {0, 0}, {300, 300});
  slot.gameObject().AddComponent<engine::Image>();
  engine::RectTransform& holder = Element("ModelHolder", {0, 0}, {200, 200}, &slot.transform());
  auto& view = holder.gameObject().AddComponent<engine::UiModelView>();
  engine::GameObject& fighter = engine::GameObject::Create("Fighter");
  engine::GameObject::Create("Hat", &fighter.transform());
  view.SetTarget(&fighter);
  view.pixelsPerUnit = 150;
  Element("Badge", {100, 100}, {50, 50}, &slot.transform()).gameObject().AddComponent<engine::Image>();

  const engine::UiMesh& mesh = Collect();
  ASSERT_EQ(mesh.commands.size(), 3u);
  const engine::UiDrawCommand& model = mesh.commands[1];
  EXPECT_EQ(model.kind, engine::UiDrawCommand::Kind::Model);
  EXPECT_EQ(model.model.get(), &fighter);
  EXPECT_EQ(model.modelRect, (engine::Rect{440, 860, 200, 200}));
  EXPECT_EQ(model.pixelsPerUnit, 150);
  EXPECT_EQ(fighter.layer(), engine::UiModelView::kUiLayer);
  EXPECT_EQ(fighter.transform().GetChild(0).gameObject().layer(), engine::UiModelView::kUiLayer);

  // A fade of the group above tints the model.
  slot.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  EXPECT_NEAR(Collect().commands[1].modelTint.a, 0.5f, 1e-5f);
}

// ---- Tweens ----

TEST_F(WidgetTest, TweensDriveElementAlphasPlacesAndScales) {
  engine::RectTransform& rt = Element("Panel", {0, 0}, {100, 100});
  auto& image = rt.gameObject().AddComponent<engine::Image>();
  auto& group = rt.gameObject().AddComponent<engine::CanvasGroup>();
  engine::UiTween::Fade(image, 0.2f, 0.5f);
  engine::UiTween::Fade(group, 0, 0.5f).SetEase(engine::Ease::Linear);
  engine::UiTween::AnchorPos(rt, {100, -50}, 0.5f);
  engine::UiTween::Scale(rt, 2, 0.5f);
  SetFrameSeconds(0.25f);
  Frames();
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
  Frames(2);
  EXPECT_NEAR(image.color.a, 0.2f, 1e-6f);
  EXPECT_EQ(image.color.r, 1);
  EXPECT_EQ(group.alpha, 0);
  EXPECT_EQ(rt.anchoredPosition(), Vector2(100, -50));
  EXPECT_EQ(rt.transform().localScale(), engine::Vector3(2, 2, 2));
}

}  // namespace

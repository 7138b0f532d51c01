#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::PointerEventData;
using engine::Vector2;
using Lines = std::vector<std::string>;

// Writes down every pointer event its object gets.
class Recorder : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
 public:
  Lines* log = nullptr;
  void OnPointerEnter(const PointerEventData&) override { Add("enter"); }
  void OnPointerExit(const PointerEventData&) override { Add("exit"); }
  void OnPointerDown(const PointerEventData&) override { Add("down"); }
  void OnPointerUp(const PointerEventData&) override { Add("up"); }
  void OnPointerClick(const PointerEventData&) override { Add("click"); }

 protected:
  void Add(const char* what) { log->push_back(gameObject().name() + " " + what); }
};

// The same, and it takes drags.
class DragRecorder : public Recorder,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  void OnBeginDrag(const PointerEventData&) override { Add("begin-drag"); }
  void OnDrag(const PointerEventData&) override { Add("drag"); }
  void OnEndDrag(const PointerEventData&) override { Add("end-drag"); }
};

class EventRoutingTest : public ui_test::UiFixture {
 protected:
  EventRoutingTest() {
    engine::GameObject& holder = engine::GameObject::Create("EventSystem");
    system_ = &holder.AddComponent<engine::EventSystem>();
    holder.AddComponent<engine::StandaloneInputModule>();
    engine::EventSystem::setCurrent(system_);
  }
  ~EventRoutingTest() override { engine::EventSystem::setCurrent(nullptr); }

  // A 200 x 100 image catching the pointer, centred at `centre` on screen, that records.
  template <class R = Recorder>
  R& Target(const char* name, Vector2 centre, engine::Transform* parent = nullptr) {
    engine::RectTransform& rt = Element(name, {}, {200, 100}, parent);
    rt.transform().setPosition({centre.x, centre.y, 0});
    rt.gameObject().AddComponent<engine::Image>();
    R& r = rt.gameObject().AddComponent<R>();
    r.log = &log_;
    return r;
  }
  void Mouse(InputEvent e) {
    Input::Queue(e);
    Frames();
  }

  engine::EventSystem* system_ = nullptr;
  Lines log_;
};

TEST_F(EventRoutingTest, APointerThatSlidesOffAPressedButtonGetsExitThenUpWithoutClick) {
  Target("Button", {540, 960});
  Mouse(InputEvent::MouseMove({540, 960}));
  Mouse(InputEvent::MouseDown({540, 960}));
  Mouse(InputEvent::MouseMove({545, 962}));  // inside, under the drag threshold
  Mouse(InputEvent::MouseMove({900, 960}));  // off the button
  Mouse(InputEvent::MouseUp({900, 960}));
  EXPECT_EQ(log_, (Lines{"Button enter", "Button down", "Button exit", "Button up"}));

  // Back again, a press and release on it clicks.
  log_.clear();
  Mouse(InputEvent::MouseMove({540, 960}));
  Mouse(InputEvent::MouseDown({540, 960}));
  Mouse(InputEvent::MouseUp({540, 960}));
  EXPECT_EQ(log_, (Lines{"Button enter", "Button down", "Button up", "Button click"}));
}

TEST_F(EventRoutingTest, WhatSlidesUnderAStillMouseIsHoveredWhereTheInterfaceIsDrawn) {
  Recorder& button = Target("Button", {200, 960});
  Mouse(InputEvent::MouseMove({540, 960}));
  // Drawn each frame (a window): the button moving under the mouse is entered, then left.
  button.transform().setPosition({540, 960, 0});
  Collect();
  Frames();
  Collect();
  button.transform().setPosition({200, 960, 0});
  Frames();
  EXPECT_EQ(log_, (Lines{"Button enter", "Button exit"}));
  // Never drawn (headless): a still mouse is not looked under, and a press still lands.
  log_.clear();
  Frames(2);
  button.transform().setPosition({540, 960, 0});
  Frames(3);
  EXPECT_TRUE(log_.empty());
  Mouse(InputEvent::MouseDown({540, 960}));
  Mouse(InputEvent::MouseUp({540, 960}));
  EXPECT_EQ(log_, (Lines{"Button enter", "Button down", "Button up", "Button click"}));
}

TEST_F(EventRoutingTest, ADragBeginsPastTheThresholdAndThenNoClickFollows) {
  system_->pixelDragThreshold = 20;
  Target<DragRecorder>("List", {540, 960});
  Mouse(InputEvent::MouseDown({540, 960}));
  Mouse(InputEvent::MouseMove({540, 975}));  // 15 pixels: still a press
  EXPECT_EQ(log_, (Lines{"List enter", "List down"}));
  Mouse(InputEvent::MouseMove({540, 985}));  // 25 pixels from the press
  Mouse(InputEvent::MouseMove({540, 990}));
  Mouse(InputEvent::MouseUp({540, 990}));
  EXPECT_EQ(log_, (Lines{"List enter", "List down", "List begin-drag", "List drag", "List drag", "List up",
                         "List end-drag"}));

  // A drag that starts on a button inside the list releases the button unclicked.
  log_.clear();
  Target("Row", {540, 960}, &scene().Find("List")->transform());
  Mouse(InputEvent::MouseDown({540, 960}));
  Mouse(InputEvent::MouseMove({540, 1000}));
  Mouse(InputEvent::MouseUp({540, 1000}));
  EXPECT_EQ(log_, (Lines{"Row enter", "Row down", "List begin-drag", "Row up", "List drag", "List end-drag"}));
}

TEST_F(EventRoutingTest, APressOnAChildGoesToTheNearestHandlerAboveIt) {
  Recorder& button = Target("Button", {540, 960});
  engine::RectTransform& label = Element("Label", {}, {100, 50}, &button.transform());
  label.gameObject().AddComponent<engine::Image>();
  Mouse(InputEvent::MouseDown({540, 960}));
  Mouse(InputEvent::MouseUp({540, 960}));
  EXPECT_EQ(log_, (Lines{"Button enter", "Button down", "Button up", "Button click"}));
}

TEST_F(EventRoutingTest, TheTopmostCatcherWinsAndGroupsOrMasksLetThePointerThrough) {
  Target("Back", {540, 960});
  Recorder& front = Target("Front", {540, 960});
  auto& group = front.gameObject().AddComponent<engine::CanvasGroup>();
  Mouse(InputEvent::MouseDown({540, 960}));
  Mouse(InputEvent::MouseUp({540, 960}));
  EXPECT_EQ(log_, (Lines{"Front enter", "Front down", "Front up", "Front click"}));

  log_.clear();
  group.blocksRaycasts = false;
  Mouse(InputEvent::MouseMove({541, 960}));
  Mouse(InputEvent::MouseDown({541, 960}));
  Mouse(InputEvent::MouseUp({541, 960}));
  EXPECT_EQ(log_, (Lines{"Front exit", "Back enter", "Back down", "Back up", "Back click"}));

  // A mask hides the part of a child that lies outside it from the pointer too.
  log_.clear();
  engine::RectTransform& viewport = Element("Viewport", {}, {100, 100});
  viewport.transform().setPosition({200, 200, 0});
  viewport.gameObject().AddComponent<engine::RectMask2D>();
  Target("Row", {200, 200}, &viewport.transform());
  Mouse(InputEvent::MouseDown({280, 200}));  // on the row, outside the viewport
  EXPECT_EQ(log_, (Lines{"Back exit"}));
  EXPECT_FALSE(system_->IsPointerOverGameObject());
  Mouse(InputEvent::MouseUp({280, 200}));
  Mouse(InputEvent::MouseMove({220, 200}));
  EXPECT_TRUE(system_->IsPointerOverGameObject());
}

TEST_F(EventRoutingTest, FingersArePointersOfTheirOwn) {
  Target("Left", {300, 960});
  Target("Right", {800, 960});
  Input::Queue(InputEvent::TouchDown(1, {300, 960}));
  Input::Queue(InputEvent::TouchDown(2, {800, 960}));
  Frames();
  Input::Queue(InputEvent::TouchUp(2, {800, 960}));
  Frames();
  Input::Queue(InputEvent::TouchMove(1, {600, 960}));
  Frames();
  Input::Queue(InputEvent::TouchUp(1, {600, 960}));
  Frames();
  EXPECT_EQ(log_, (Lines{"Left enter", "Left down", "Right enter", "Right down", "Right up", "Right click", "Right exit",
                         "Left exit", "Left up"}));

  // A touch the platform cancels lets go without a click.
  log_.clear();
  Input::Queue(InputEvent::TouchDown(3, {300, 960}));
  Frames();
  Input::Queue(InputEvent::TouchCancel(3));
  Frames();
  EXPECT_EQ(log_, (Lines{"Left enter", "Left down", "Left up", "Left exit"}));
}

TEST_F(EventRoutingTest, AButtonTintsByStateAndClicksOnlyWhileInteractable) {
  engine::RectTransform& rt = Element("Button", {}, {200, 100});
  auto& image = rt.gameObject().AddComponent<engine::Image>();
  auto& button = rt.gameObject().AddComponent<engine::Button>();
  button.colors.fadeDuration = 0;
  int clicks = 0;
  button.onClick.SubscribeForever([&] { ++clicks; });
  Frames();
  EXPECT_EQ(image.crossFadeColor(), button.colors.normalColor);
  Mouse(InputEvent::MouseMove({540, 960}));
  EXPECT_EQ(button.currentSelectionState(), engine::Selectable::SelectionState::Highlighted);
  EXPECT_EQ(image.crossFadeColor(), button.colors.highlightedColor);
  Mouse(InputEvent::MouseDown({540, 960}));
  EXPECT_EQ(image.crossFadeColor(), button.colors.pressedColor);
  Mouse(InputEvent::MouseUp({540, 960}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(system_->currentSelectedGameObject(), &rt.gameObject());
  EXPECT_EQ(button.currentSelectionState(), engine::Selectable::SelectionState::Selected);

  // Locked by a group above: greyed, and presses do nothing.
  rt.gameObject().AddComponent<engine::CanvasGroup>().interactable = false;
  Frames();
  EXPECT_EQ(image.crossFadeColor(), button.colors.disabledColor);
  Mouse(InputEvent::MouseDown({540, 960}));
  Mouse(InputEvent::MouseUp({540, 960}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, ATintFadesOverTheFadeDuration) {
  engine::RectTransform& rt = Element("Button", {}, {200, 100});
  auto& image = rt.gameObject().AddComponent<engine::Image>();
  auto& button = rt.gameObject().AddComponent<engine::Button>();
  button.colors.fadeDuration = 0.2f;
  button.colors.pressedColor = engine::Color::black();
  SetFrameSeconds(0.05f);
  Frames();
  Mouse(InputEvent::MouseDown({540, 960}));
  // Pressed in that frame, faded a frame's worth in the same Update.
  EXPECT_GT(image.crossFadeColor().r, 0.5f);
  Frames(4);
  EXPECT_EQ(image.crossFadeColor(), engine::Color::black());
}

}  // namespace

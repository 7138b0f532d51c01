#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/AdsSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/FlowClickFixture.h"
#include "base/datastore/KVDataStore.h"
#include "engine/ui/InputField.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "gui/GUIHomeTitle.h"
#include "gui/GUIRivalMatch.h"
#include "window/OffscreenScreen.h"

namespace {

constexpr int kWidth = testing_support::OffscreenScreen::kWidth;
constexpr int kHeight = testing_support::OffscreenScreen::kHeight;

// The screens before a match drawn as the window draws them, off screen, in Latin and CJK
// languages: every label of the screen shows text where it stands and no character lacks a
// glyph. With RIMEHOLT_SCREENSHOTS=DIR the pictures are kept there to be looked at.
class ScreensWindowTest : public testing_support::DrawnSceneTest<testing_support::FlowClickFixture> {
 protected:
  // The shown labels with text on the canvas of this name.
  std::vector<engine::Text*> Labels(const std::string& canvas) {
    std::vector<engine::Text*> out;
    engine::GameObject* root = engine::GameObject::Find(canvas);
    if (!root) return out;
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>())
      if (!t->text.empty() && t->gameObject().name() != "Shadow") out.push_back(t);
    return out;
  }

  static int Changed(const engine::Text& label, const gfx::Image& a, const gfx::Image& b) {
    return testing_support::OffscreenScreen::ChangedPixels(label.gameObject(), a, b, 40);
  }

  void CheckScreen(const std::string& canvas, const std::string& picture) {
    SCOPED_TRACE(picture);
    std::vector<engine::Text*> labels = Labels(canvas);
    ASSERT_FALSE(labels.empty());
    gfx::Image shown = Render();
    testing_support::OffscreenScreen::Keep(shown, "RIMEHOLT_SCREENSHOTS", picture);
    for (engine::Text* t : labels) EXPECT_EQ(t->layout().missingGlyphs, 0) << t->gameObject().name() << ": " << t->text;
    std::vector<std::string> texts;
    for (engine::Text* t : labels) texts.push_back(std::exchange(t->text, std::string()));
    gfx::Image blank = Render();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_GE(Changed(*labels[i], shown, blank), 30) << labels[i]->gameObject().name() << ": " << texts[i];
      labels[i]->text = texts[i];
    }
  }

};

TEST_F(ScreensWindowTest, TitleSettingsMatchingAndCountdownShowTheirTextInEveryScript) {
  for (const char* language : {"en", "zh", "ja", "ko"}) {
    SCOPED_TRACE(language);
    Restart();
    engine::Screen::SetSize(kWidth, kHeight);
    StartGame(language);
    engine::Screen::SetSize(kWidth, kHeight);
    Seconds(1.5);  // the title's pedestal has grown
    CheckScreen("Title Canvas", std::string("title-") + language);
    {
      // The logo is a picture, in Chinese one of its own: it shows where it stands.
      auto* logo = engine::GameObject::Find("Logo")->GetComponent<engine::Image>();
      ASSERT_TRUE(logo && logo->sprite);
      EXPECT_EQ(logo->sprite->name, std::string(language) == "zh" ? "logo_zh" : "logo");
      const gfx::Image shown = Render();
      logo->setEnabled(false);
      const gfx::Image blank = Render();
      logo->setEnabled(true);
      EXPECT_GE(testing_support::OffscreenScreen::ChangedPixels(logo->gameObject(), shown, blank, 40), 2000);
    }
    Click("Settings Button");
    CheckScreen("Settings Canvas", std::string("settings-") + language);
    Click("Back Button");
    Click("Start Button");
    // All slots shown, the countdown not started yet.
    auto& matching = *scene().FindObjectOfType<GUIRivalMatch>();
    for (int i = 0; i < 800 && GSC::NowStateIs(GSC::Matching); ++i) {
      Frames(1);
      if (matching.matchingPlayerUIs.back()->gameObject().activeSelf()) break;
    }
    Seconds(0.4);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Matching));
    CheckScreen("Matching Canvas", std::string("matching-") + language);
    ASSERT_TRUE(RunUntil(GSC::CountDown, 5));
    Seconds(0.8);
    CheckScreen("CountDown Canvas", std::string("countdown-") + language);
  }
}

// What the name field draws is the name as stored, keystroke by keystroke: its label is drawn
// as a label freshly given that text would be. Return keeps the name and leaves the field
// without pressing Start.
TEST_F(ScreensWindowTest, TheNameFieldDrawsTheStoredNameAfterEveryKeystroke) {
  using engine::InputEvent;
  using engine::KeyCode;
  StartGame();
  engine::Screen::SetSize(kWidth, kHeight);
  Seconds(1);
  engine::InputField& field = *GUIHomeTitle::Instance()->PlayerNameField;
  field.caretBlinkRate = 0;  // a steady caret: the two pictures differ only by the text
  engine::Text& label = *field.textComponent;
  Render();
  Click("Name Field");
  ASSERT_TRUE(field.isFocused());
  auto key = [](KeyCode k) { return std::vector<InputEvent>{InputEvent::KeyDown(k), InputEvent::KeyUp(k)}; };
  const std::vector<std::vector<InputEvent>> keystrokes = {
      {InputEvent::TextInput("S")}, {InputEvent::TextInput("n")}, {InputEvent::TextInput("o")},
      {InputEvent::TextInput("w")}, {InputEvent::TextInput("y")}, key(KeyCode::Backspace),
      key(KeyCode::Home),           {InputEvent::TextInput("Ä")}, key(KeyCode::Delete),
      key(KeyCode::End),            {InputEvent::TextInput(" 2")}};
  auto stored = [] {
    return QelBase::DataStore::KVDataStore::Get(GUIHomeTitle::StoreName)->GetString(GUIHomeTitle::PlayerNameKey, std::string{});
  };
  for (std::size_t i = 0; i < keystrokes.size(); ++i) {
    for (const InputEvent& e : keystrokes[i]) engine::Input::Queue(e);
    const gfx::Image typed = Render();
    const std::string name = stored();
    SCOPED_TRACE("keystroke " + std::to_string(i) + ", stored \"" + name + "\"");
    EXPECT_EQ(field.text(), name);
    EXPECT_EQ(label.text, name);
    label.text.clear();
    Render();
    label.text = name;
    const gfx::Image fresh = Render();
    EXPECT_EQ(testing_support::OffscreenScreen::ChangedPixels(label.gameObject(), typed, fresh, 40), 0);
  }
  EXPECT_EQ(stored(), "Änow 2");
  for (const InputEvent& e : key(KeyCode::Return)) engine::Input::Queue(e);
  Frames(3);
  EXPECT_FALSE(field.isFocused());
  EXPECT_TRUE(GSC::NowStateIs(GSC::Title)) << "Return in the field started a match";
  EXPECT_EQ(GUIHomeTitle::Instance()->Player->PlayerName, "Änow 2");
  // The next Return is the screen's again.
  for (const InputEvent& e : key(KeyCode::Return)) engine::Input::Queue(e);
  Frames(3);
  EXPECT_TRUE(GSC::NowStateIs(GSC::Matching));
}

}  // namespace

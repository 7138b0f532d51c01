/*
 * Opens the quit panel and then the pause panel in each language and proves that their labels are
 * really drawn. The test restarts the game per language, sends keys through the input queue and
 * hands each open panel to a shared check. That check renders the panel with its texts and again
 * without them, then counts the pixels that differ over each label.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Text.h"
#include "gui/FlowClickFixture.h"
#include "gui/LangManager.h"
#include "window/OffscreenScreen.h"

namespace {

constexpr int kWidth = testing_support::OffscreenScreen::kWidth;
constexpr int kHeight = testing_support::OffscreenScreen::kHeight;

// The pause menu over a match and the quit question over the title, drawn as the window draws
// them, in every language: each label shows its text where it stands, with no missing glyph.
// With RIMEHOLT_SCREENSHOTS=DIR the pictures are kept there to be looked at.
class PauseWindowTest : public testing_support::DrawnSceneTest<testing_support::FlowClickFixture> {
 protected:
  // Down and up get a frame each, so the press and the release are handled in separate frames.
  void Press(engine::KeyCode key) {
    engine::Input::Queue(engine::InputEvent::KeyDown(key));
    Frames(1);
    engine::Input::Queue(engine::InputEvent::KeyUp(key));
    Frames(1);
  }

  void CheckPanel(const std::string& panel, const std::string& picture) {
    SCOPED_TRACE(picture);
    engine::GameObject* root = engine::GameObject::Find(panel);
    ASSERT_NE(root, nullptr) << panel << " is not shown";
    std::vector<engine::Text*> labels;
    // Empty labels would change no pixels when blanked, and they would upset the count of three.
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>())
      if (!t->text.empty()) labels.push_back(t);
    // A failure here leaves only this check; the test body carries on with its next step.
    ASSERT_EQ(labels.size(), 3u) << "a title and two buttons";
    gfx::Image shown = Render();
    testing_support::OffscreenScreen::Keep(shown, "RIMEHOLT_SCREENSHOTS", picture);
    for (engine::Text* t : labels) EXPECT_EQ(t->layout().missingGlyphs, 0) << t->gameObject().name() << ": " << t->text;
    std::vector<std::string> texts;
    // All labels are emptied before one second render, so a single blank picture serves all three;
    // texts[i] keeps what labels[i] showed, for the message and for putting it back.
    for (engine::Text* t : labels) texts.push_back(std::exchange(t->text, std::string()));
    gfx::Image blank = Render();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_GE(testing_support::OffscreenScreen::ChangedPixels(labels[i]->gameObject(), shown, blank, 40), 30)
          << labels[i]->gameObject().name() << ": " << texts[i];
      labels[i]->text = texts[i];
    }
  }

};

TEST_F(PauseWindowTest, ThePauseMenuAndTheQuitQuestionShowTheirTextInEveryLanguage) {
  for (int column = 0; column < LangManager::LanguageCount; ++column) {
    const std::string language(LangManager::LanguageCode(column));
    SCOPED_TRACE(language);
    Restart();
    engine::Screen::SetSize(kWidth, kHeight);
    StartGame(language);
    engine::Screen::SetSize(kWidth, kHeight);
    Press(engine::KeyCode::Escape);
    CheckPanel("Quit Panel", "quit-" + language);
    Press(engine::KeyCode::Escape);
    Click("Start Button");
    // A failure here ends the whole test, so the remaining languages are not tried.
    ASSERT_TRUE(RunUntil(GSC::Game, 10));
    Seconds(1);
    Press(engine::KeyCode::P);
    CheckPanel("Pause Panel", "pause-" + language);
  }
}

}  // namespace

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The pause menu over a match, and the question before quitting from the title.
//
// In a match (the countdown or play), Escape, P or the controller's Start opens the pause panel
// and stops game time (the time scale goes to 0; the one in force before comes back with the
// match), and so does leaving the window, so that coming back finds the match waiting. Resume,
// Escape or P close it; the title button leaves the match there and then for the title, through
// Back as a finished match does (the score saved, the rivals cleared away), and the match counts
// as lost. On the title, Escape asks whether to quit: Quit closes the game (the platform's quit,
// as the window's close button), Cancel or Escape again stays. On both panels the arrow keys
// and the controller move between the buttons and Enter, A or Start press the selected one.
//
// Escape is left to the screens when one of them shows a back button of its own (the settings
// panel, the skin screen) and to a text field being edited, and is not taken in the frame the
// title starts, so the press that closed such a screen does not also ask to quit.
class GUIPauseMenu : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pausePanel;
  engine::Ref<engine::Button> ResumeButton;
  engine::Ref<engine::Button> TitleButton;
  engine::Ref<engine::GameObject> quitPanel;
  engine::Ref<engine::Button> QuitButton;
  engine::Ref<engine::Button> CancelButton;

  bool paused() const { return paused_; }
  bool asking() const { return asking_; }

  void Pause();
  void Resume();
  void BackToTitle();
  void AskToQuit();
  void Quit();
  void Cancel();

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();
  void Close(bool timeNow);

  bool paused_ = false;
  bool asking_ = false;
  bool timeDue_ = false;  // the time scale comes back in the next frame
  float scaleBefore_ = 1;
  int titleFrame_ = -1;  // the frame the title last started in
  int changedFrame_ = -1;  // the frame the menu last opened or closed in
};

#include "gui/GUIPauseMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Input.h"
#include "engine/ui/Selectable.h"
#include "gui/ScreenNavigator.h"
#include "match/GameStateController.h"
#include "services/GameSounds.h"

using GSC = GameStateController;
using engine::Input;
using engine::KeyCode;

namespace {

bool InMatch() { return GSC::NowStateIs(GSC::CountDown) || GSC::NowStateIs(GSC::Game); }

}  // namespace

void GUIPauseMenu::Start() {
  if (ResumeButton) ResumeButton->onClick.Subscribe(*this, [this] { Resume(); });
  if (TitleButton) TitleButton->onClick.Subscribe(*this, [this] { BackToTitle(); });
  if (QuitButton) QuitButton->onClick.Subscribe(*this, [this] { Quit(); });
  if (CancelButton) CancelButton->onClick.Subscribe(*this, [this] { Cancel(); });
  GSC::Title.OnStart().Subscribe(*this, [this] { titleFrame_ = engine::Time::frameCount(); });
  // A match that ends some other way (an advertisement, a debug shift) takes the pause with it.
  for (GSC::State* state : {&GSC::CountDown, &GSC::Game}) {
    state->OnEnd().Subscribe(*this, [this] {
      if (paused_ && !InMatch()) Close(true);
    });
  }
  GSC::Title.OnEnd().Subscribe(*this, [this] { Cancel(); });
  // Coming back to the window finds the match waiting under the menu rather than already on.
  Input::OnApplicationPause().Subscribe(*this, [this](bool away) {
    if (away) Pause();
  });
  if (GSC::NowStateIs(GSC::Title)) titleFrame_ = engine::Time::frameCount();
  Show();
}

void GUIPauseMenu::Update() {
  if (timeDue_) {
    timeDue_ = false;
    engine::Time::setTimeScale(scaleBefore_);
  }
  // The Escape that ends an edit is the text field's, which may have heard it first and closed
  // by now. And one change a frame: Start also presses the selected button, and either of the
  // two may hear it first.
  if (Input::textInputThisFrame() || engine::Time::frameCount() == changedFrame_) return;
  const bool escape = Input::GetBackButtonDown();
  const bool pauseKey = escape || Input::GetKeyDown(KeyCode::P);
  if (paused_) {
    // Start presses the selected button once the menu is open, as on every other screen.
    if (pauseKey) {
      if (escape) Input::UseBackButton();
      Resume();
    }
    return;
  }
  if (asking_) {
    if (escape) {
      Input::UseBackButton();
      Cancel();
    }
    return;
  }
  const bool startKey = Input::GetKeyDown(KeyCode::GamepadStart);
  // Another screen's back button takes Escape first.
  if (!(pauseKey || startKey) || ScreenNavigator::CurrentBack()) return;
  if (InMatch()) {
    if (escape) Input::UseBackButton();
    Pause();
  } else if (escape && GSC::NowStateIs(GSC::Title) && engine::Time::frameCount() > titleFrame_) {
    Input::UseBackButton();
    AskToQuit();
  }
}

void GUIPauseMenu::Pause() {
  if (paused_ || !InMatch()) return;
  paused_ = true;
  changedFrame_ = engine::Time::frameCount();
  // Paused again before the time of the last pause came back: that time is still the one to keep.
  if (!timeDue_) scaleBefore_ = engine::Time::timeScale();
  timeDue_ = false;
  engine::Time::setTimeScale(0);
  // The match's sounds stop under the menu and its music goes quiet.
  engine::Audio::Pause();
  GameSounds::Play(GameSounds::kPauseOpen);
  Show();
}

void GUIPauseMenu::Resume() {
  // The press that opened the menu does not also close it.
  if (engine::Time::frameCount() == changedFrame_) return;
  Close(false);
}

void GUIPauseMenu::Close(bool timeNow) {
  if (!paused_) return;
  paused_ = false;
  changedFrame_ = engine::Time::frameCount();
  engine::Audio::Resume();
  // The frame of the press that resumes is not one of the match's: a click or A on the resume
  // button would otherwise also launch the fighter's ball.
  if (timeNow) {
    engine::Time::setTimeScale(scaleBefore_);
  } else {
    timeDue_ = true;
  }
  Show();
}

void GUIPauseMenu::BackToTitle() {
  if (!paused_) return;
  if (!GSC::Current() || !GSC::Current()->CanShiftTo(GSC::Back)) {
    std::string why = "The match cannot be left from ";
    why += GSC::Current() ? GSC::Current()->Name() : "no state";
    why += "; it goes on";
    engine::Log::Warning(why);
    Close(false);
    return;
  }
  Close(true);
  GSC::ShiftTo(GSC::Back);
}

void GUIPauseMenu::AskToQuit() {
  if (asking_) return;
  asking_ = true;
  Show();
}

void GUIPauseMenu::Quit() {
  if (!asking_) return;
  asking_ = false;
  Show();
  Input::Queue(engine::InputEvent::Quit());
}

void GUIPauseMenu::Cancel() {
  if (!asking_) return;
  asking_ = false;
  Show();
}

void GUIPauseMenu::Show() {
  if (pausePanel) pausePanel->SetActive(paused_);
  if (quitPanel) quitPanel->SetActive(asking_);
}

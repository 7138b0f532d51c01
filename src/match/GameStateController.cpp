#include "match/GameStateController.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/rx/Delay.h"
#include "services/AdController.h"

using State = GameStateController::State;

bool State::CanShiftTo(const State& next) const {
  return std::find(nextStates.begin(), nextStates.end(), &next) != nextStates.end();
}

void State::AddNext(State& next) {
  if (!CanShiftTo(next)) nextStates.push_back(&next);
}

void State::ShiftTo(State& next) {
  if (!CanShiftTo(next)) return;
  State* previous = GameStateController::current;
  using GSC = GameStateController;
  if (&next == &GSC::Back && (previous == &GSC::CountDown || previous == &GSC::Game)) GSC::matchLeft.Invoke();
  if (previous) previous->EndSubject.Invoke();
  GameStateController::current = &next;
  GameStateController::shifting.Invoke(next);
  next.StartSubject.Invoke();
}

std::array<State*, 12> GameStateController::AllStates() {
  return {&Init, &Title, &SkinUI, &GUIBtnSettings, &Matching, &CountDown,
          &Game, &LosePlayer, &Success, &Result, &GUISpiner, &Back};
}

void GameStateController::ShiftTo(State& next) {
  if (current) current->ShiftTo(next);
}

void GameStateController::Awake() {
  engine::Time::setTargetFrameRate(60);
  current = &Init;
  const std::pair<State*, State*> graph[] = {
      {&Init, &Title},        {&Title, &SkinUI},      {&SkinUI, &Title},        {&Title, &GUIBtnSettings},
      {&GUIBtnSettings, &Title}, {&Title, &Matching}, {&Matching, &CountDown},  {&CountDown, &Game},
      {&Game, &LosePlayer},   {&Game, &Success},      {&LosePlayer, &Result},   {&Success, &Result},
      {&Result, &GUISpiner},  {&Result, &Back},       {&GUISpiner, &Back},      {&Back, &Title},
      // Leaving a match from the pause menu: straight to Back, which saves and clears up.
      {&CountDown, &Back},    {&Game, &Back},
  };
  for (auto [from, to] : graph) *from > *to;
}

void GameStateController::Start() {
  StartCoroutine(ShiftToTitleAfterTwoFrames());
  LosePlayer.OnStart().Subscribe(*this, [this] {
    // Nothing cancels this: a lost match always reaches the result a second later.
    engine::Delay::Seconds(*this, 1.0, [] { ShiftTo(Result); });
  });
  Back.OnStart().Subscribe(*this, [] { ShiftTo(Title); });
  if (AdController* ads = AdController::Instance()) ads->InitWithSplash();
  engine::Log::Info("AdController 广告 InitWithSplash");
}

void GameStateController::Update() {
  // A state's frames are the game's own work (steering, launching, the score): none while game
  // time stands still, or a press on the pause menu would also steer or launch.
  if (current && engine::Time::timeScale() > 0) current->EmitUpdate();
}

void GameStateController::FixedUpdate() {
  if (current) current->EmitFixedUpdate();
}

engine::Routine GameStateController::ShiftToTitleAfterTwoFrames() {
  // Two rendered frames: this one (the controller's first) and the next.
  co_await engine::Wait::EndOfFrame();
  co_await engine::Wait::NextFrame();
  co_await engine::Wait::EndOfFrame();
  ShiftTo(Title);
}

engine::Routine GameStateController::Timer(float sec) {
  co_await engine::Wait::Seconds(sec);
  ShiftTo(Title);
}

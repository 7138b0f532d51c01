#include "gui/GUICountDown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Motion.h"
#include "engine/tween/Tween.h"
#include "match/GameStateController.h"
#include "services/GameSounds.h"

using GSC = GameStateController;

namespace {
void Grow(engine::Transform& sign, float seconds) {
  sign.gameObject().SetActive(true);
  // With reduced motion the sign settles without overshooting.
  const bool calm = engine::Motion::reduced();
  sign.setLocalScale(GUICountDown::StartScale);
  engine::Tween::Scale(sign, 1.0f, seconds).SetEase(calm ? engine::Ease::OutQuad : engine::Ease::OutBack);
}
}  // namespace

void GUICountDown::Start() {
  if (panel) panel->SetActive(false);
  GSC::CountDown.OnStart().Subscribe(*this, [this] {
    ++serial_;
    if (panel) panel->SetActive(true);
    if (TutorialViewer) TutorialViewer->SetActive(showTutorial);
    if (GoText) GoText->gameObject().SetActive(false);
    if (ReadyText) Grow(*ReadyText, ReadyGrowSeconds);
    StartCoroutine(ShiftToGameLater(serial_));
    StartCoroutine(Ticks(serial_));
  });
  GSC::Game.OnStart().Subscribe(*this, [this] {
    if (ReadyText) ReadyText->gameObject().SetActive(false);
    if (GoText) Grow(*GoText, GoGrowSeconds);
    GameSounds::Play(GameSounds::kCountdownGo);
    StartCoroutine(HideLater(serial_));
  });
  // A match left during the countdown or the go sign takes the signs with it.
  GSC::OnMatchLeft().Subscribe(*this, [this] {
    ++serial_;
    if (panel) panel->SetActive(false);
  });
}

engine::Routine GUICountDown::ShiftToGameLater(int serial) {
  co_await engine::Wait::Seconds(CountDownSeconds);
  if (serial == serial_) GSC::ShiftTo(GSC::Game);
}

engine::Routine GUICountDown::Ticks(int serial) {
  // One tick a second until the go, which Game's start sounds.
  for (float at = 0; at < CountDownSeconds; at += 1) {
    if (serial != serial_ || !GSC::NowStateIs(GSC::CountDown)) co_return;
    GameSounds::Play(GameSounds::kCountdownTick);
    co_await engine::Wait::Seconds(1);
  }
}

engine::Routine GUICountDown::HideLater(int serial) {
  co_await engine::Wait::Seconds(GoShownSeconds);
  // A newer countdown owns the screen now.
  if (serial != serial_) co_return;
  if (GoText) GoText->gameObject().SetActive(false);
  if (panel) panel->SetActive(false);
}

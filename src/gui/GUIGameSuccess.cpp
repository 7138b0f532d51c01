#include "gui/GUIGameSuccess.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/rx/Delay.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTween.h"
#include "engine/ui/CanvasGroup.h"
#include "gui/ConfettiBurst.h"
#include "match/GameStateController.h"

using GSC = GameStateController;

void GUIGameSuccess::Start() {
  if (panel) panel->SetActive(false);
  GSC::Success.OnStart().Subscribe(*this, [this] {
    Show();
    engine::Delay::Seconds(*this, kResultAfterSeconds, [] {
      // Only the victory hands over: a shift the state graph refuses does nothing anyway.
      if (GSC::NowStateIs(GSC::Success)) GSC::ShiftTo(GSC::Result);
    });
  });
  GSC::Success.OnEnd().Subscribe(*this, [this] {
    if (panel) panel->SetActive(false);
  });
  GSC::Title.OnStart().Subscribe(*this, [this] {
    if (Confetti) Confetti->Stop();
  });
}

void GUIGameSuccess::Show() {
  if (Confetti) Confetti->Play();
  if (panel) panel->SetActive(true);
  if (HeaderCanvasGroup) {
    HeaderCanvasGroup->alpha = 0;
    engine::UiTween::Fade(*HeaderCanvasGroup, 1, kHeaderSeconds).SetEase(engine::Ease::OutCubic);
  }
  if (HeaderTransform) {
    HeaderTransform->setLocalScale(kHeaderStartScale);
    engine::Tween::Scale(*HeaderTransform, 1.0f, kHeaderSeconds).SetEase(engine::Ease::OutQuad);
  }
}

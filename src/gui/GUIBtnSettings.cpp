#include "gui/GUIBtnSettings.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "gui/GUIBtnEffectToggle.h"
#include "gui/TabButtonActor.h"
#include "match/GameStateController.h"
#include "match/InitConfigManager.h"

using GSC = GameStateController;

engine::GameObject& GUIBtnSettings::Panel() { return panel ? *panel : gameObject(); }

void GUIBtnSettings::Start() {
  GSC::GUIBtnSettings.OnStart().Subscribe(*this, [this] { Panel().SetActive(true); });
  GSC::GUIBtnSettings.OnEnd().Subscribe(*this, [this] { Panel().SetActive(false); });
  if (BackButton) BackButton->onClick.Subscribe(*this, [] { GSC::ShiftTo(GSC::Title); });
  if (InitConfigManager* config = InitConfigManager::Instance()) {
    if (VibrationButton) VibrationButton->Init(config->RPEnableVibration);
    if (SoundButton) SoundButton->Init(config->RPEnableSound);
    if (MusicButton) MusicButton->Init(config->RPEnableMusic);
    if (ReducedMotionButton) ReducedMotionButton->Init(config->RPReducedMotion);
    if (TextSizeTab) TextSizeTab->Init(config->RPTextSize);
    if (QualityTab) QualityTab->Init(config->RPRenderQuality);
  }
  Panel().SetActive(GSC::NowStateIs(GSC::GUIBtnSettings));
}

/*
 * Turns a Tab press into a call on SkinManager, in the title and skin states alone; with no
 * manager Toggle does nothing.
 */
#include "debug/SkinChooserKey.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "match/GameStateController.h"
#include "ucenter/SkinManager.h"
#include "ucenter/SnowSkinChanger.h"

namespace debug {

using GSC = GameStateController;
using QelBase::UCenter::SkinManager;

bool SkinChooserKey::Toggle() {
  SkinManager* skins = SkinManager::Instance();
  if (!skins) return false;
  const bool shown = skins->selector && skins->selector->gameObject().activeSelf();
  if (shown) {
    skins->HideSelector();
    return true;
  }
  // The pointer is tested again after this call, so the result tells whether the manager holds a
  // selector by then.
  skins->ShowSelector();
  return skins->selector != nullptr;
}

void SkinChooserKey::Update() {
  if (engine::Input::textInputActive() || !engine::Input::GetKeyDown(engine::KeyCode::Tab)) return;
  if (!GSC::NowStateIs(GSC::Title) && !GSC::NowStateIs(GSC::SkinUI)) return;
  Toggle();
}

}  // namespace debug

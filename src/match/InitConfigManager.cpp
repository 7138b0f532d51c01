#include "match/InitConfigManager.h"

#include <algorithm>

#include "base/datastore/KVDataStore.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Motion.h"
#include "engine/ui/TextEngine.h"
#include "services/VibrateCtrl.h"

using QelBase::DataStore::KVDataStore;
using QelBase::Vibration::VibrateCtrl;

void InitConfigManager::Awake() {
  store = KVDataStore::Get(StoreName);

  RPEnableVibration.SetValue(store->HasKey(VibrationKey) ? store->Get<bool>(VibrationKey) : true);
  RPRenderQuality.SetValue(store->HasKey(RenderQualityKey) ? store->Get<std::int32_t>(RenderQualityKey) : 0);
  RPEnableSound.SetValue(store->HasKey(SoundKey) ? store->Get<bool>(SoundKey) : true);
  RPEnableMusic.SetValue(store->HasKey(MusicKey) ? store->Get<bool>(MusicKey) : true);
  // A step out of range (a store written by another build) reads as the nearest one.
  RPTextSize.SetValue(store->HasKey(TextSizeKey)
                          ? std::clamp<std::int32_t>(store->Get<std::int32_t>(TextSizeKey), 0, TextSizeSteps - 1)
                          : 0);
  RPReducedMotion.SetValue(store->HasKey(ReducedMotionKey) ? store->Get<bool>(ReducedMotionKey) : false);

  // Also hears the current value, so the vibration control and the store agree from the start.
  RPEnableVibration.Subscribe(*this, [this](const bool& enable) {
    VibrateCtrl::Instance()->SetEnable(enable);
    store->Set(VibrationKey, enable);
    store->Save();
  });
  // The speaker hears the stored switches at once; a change is stored only when it is one, so
  // that a first start writes nothing it did not need to.
  RPEnableSound.Subscribe(*this, [this](const bool& on) {
    engine::Audio::SetSoundsOn(on);
    if (store->HasKey(SoundKey) ? store->Get<bool>(SoundKey) == on : on) return;
    store->Set(SoundKey, on);
    store->Save();
  });
  RPEnableMusic.Subscribe(*this, [this](const bool& on) {
    engine::Audio::SetMusicOn(on);
    if (store->HasKey(MusicKey) ? store->Get<bool>(MusicKey) == on : on) return;
    store->Set(MusicKey, on);
    store->Save();
  });
  // The text engine and the effects likewise, from the start and at each change.
  RPTextSize.Subscribe(*this, [this](const std::int32_t& step) {
    const std::int32_t kept = std::clamp<std::int32_t>(step, 0, TextSizeSteps - 1);
    engine::TextEngine::SetSizeScale(TextScales[kept]);
    if (store->HasKey(TextSizeKey) ? store->Get<std::int32_t>(TextSizeKey) == kept : kept == 0) return;
    store->Set(TextSizeKey, kept);
    store->Save();
  });
  RPReducedMotion.Subscribe(*this, [this](const bool& reduced) {
    engine::Motion::SetReduced(reduced);
    if (store->HasKey(ReducedMotionKey) ? store->Get<bool>(ReducedMotionKey) == reduced : !reduced) return;
    store->Set(ReducedMotionKey, reduced);
    store->Save();
  });
}

void InitConfigManager::DeleteSetting() { store->RemoveAll(); }

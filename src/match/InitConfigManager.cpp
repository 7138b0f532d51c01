#include "match/InitConfigManager.h"

#include "base/datastore/KVDataStore.h"
#include "engine/platform/Audio.h"
#include "services/VibrateCtrl.h"

using QelBase::DataStore::KVDataStore;
using QelBase::Vibration::VibrateCtrl;

void InitConfigManager::Awake() {
  store = KVDataStore::Get(StoreName);

  RPEnableVibration.SetValue(store->HasKey(VibrationKey) ? store->Get<bool>(VibrationKey) : true);
  RPRenderQuality.SetValue(store->HasKey(RenderQualityKey) ? store->Get<std::int32_t>(RenderQualityKey) : 0);
  RPEnableSound.SetValue(store->HasKey(SoundKey) ? store->Get<bool>(SoundKey) : true);
  RPEnableMusic.SetValue(store->HasKey(MusicKey) ? store->Get<bool>(MusicKey) : true);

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
}

void InitConfigManager::DeleteSetting() { store->RemoveAll(); }

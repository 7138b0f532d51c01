#pragma once

#include <cstdint>
#include <memory>

#include "base/SingletonDefine.h"
#include "engine/rx/ReactiveProperty.h"

namespace QelBase::DataStore {
class KVDataStore;
}

// The game's global switches and the two user settings of the settings panel. The switches
// select between variants of the rules and screens; they are scene content and are read at the
// moment each rule applies, so a change takes effect at once. The vibration, sound and music
// switches, the text size and reduced motion are kept in the store "AppRimeholt" and handed to
// the vibration control, the speaker, the text engine and the effects.
class InitConfigManager : public QelBase::SingletonDefine<InitConfigManager> {
 public:
  static constexpr const char* StoreName = "AppRimeholt";
  static constexpr const char* VibrationKey = "Exp";
  static constexpr const char* RenderQualityKey = "Rank";
  // The sound and music switches, each a true or false of its own; a missing one is on.
  static constexpr const char* SoundKey = "Sound";
  static constexpr const char* MusicKey = "Music";
  // The text size, a step of TextScales (0 when missing), and reduced motion (off when missing).
  static constexpr const char* TextSizeKey = "TextSize";
  static constexpr const char* ReducedMotionKey = "ReduceMotion";
  // What each text size step multiplies the interface's font sizes by: normal, large, larger.
  static constexpr float TextScales[] = {1.0f, 1.2f, 1.4f};
  static constexpr std::int32_t TextSizeSteps = 3;

  engine::ReactiveProperty<bool> RPEnableVibration{true};
  engine::ReactiveProperty<bool> RPEnableSound{true};
  engine::ReactiveProperty<bool> RPEnableMusic{true};
  // The settings panel's text size tab (a step of TextScales) and reduced motion switch.
  engine::ReactiveProperty<std::int32_t> RPTextSize{0};
  engine::ReactiveProperty<bool> RPReducedMotion{false};
  // The selected tab of the settings panel's quality choice. Nothing applies it to rendering
  // yet, so it is held in memory only.
  engine::ReactiveProperty<std::int32_t> RPRenderQuality{0};

  std::shared_ptr<QelBase::DataStore::KVDataStore> store;

  bool isFetchedRemoteConfigFirst = false;
  bool enableSnowballBounce = false;
  bool enableBreakField = false;
  bool enablePrevLifeSaverReward = true;
  bool enableCollectName = true;
  bool enableMatchingUI = true;
  bool enableKillCameraResult = true;
  std::int32_t intersticialSec = 30;

  // Balls of similar size bounce off each other instead of breaking.
  bool EnableSnowballBounce() const { return enableSnowballBounce; }
  // The field breaks into falling parts instead of shrinking.
  bool EnableBreakField() const { return enableBreakField; }
  bool EnablePrevLifeSaverReward() const { return enablePrevLifeSaverReward; }
  bool EnableCollectName() const { return enableCollectName; }
  // The rival matching screen plays its matching animation.
  bool EnableMatchingUI() const { return enableMatchingUI; }
  // After a defeat the camera and the result screen show the rival who caused it.
  bool EnableKillCameraResult() const { return enableKillCameraResult; }
  float IntersticialSec() const { return static_cast<float>(intersticialSec); }

  // Forgets every stored setting; the values in memory stay as they are.
  void DeleteSetting();

 protected:
  // Replaces the base hook: the manager is bound by the first Instance() read.
  void Awake() override;
};

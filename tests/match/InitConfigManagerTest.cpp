#include "match/InitConfigManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "base/datastore/KVDataStore.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Motion.h"
#include "engine/ui/TextEngine.h"
#include "services/VibrateCtrl.h"
#include "support/SceneFixture.h"

namespace {

using QelBase::DataStore::KVDataStore;
using QelBase::Vibration::VibrateCtrl;
using QelBase::Vibration::VibrationType;

class InitConfigManagerTest : public testing_support::SceneFixture {
 protected:
  InitConfigManager& Start() {
    return engine::GameObject::Create("InitConfigManager").AddComponent<InitConfigManager>();
  }
  static std::shared_ptr<KVDataStore> Store() { return KVDataStore::Get("AppRimeholt"); }
  // The text a fresh run finds on disk under `key`, or "absent".
  std::string StoredAfterRestart(const std::string& key) {
    Restart();
    return Store()->GetString(key, "absent");
  }
};

TEST_F(InitConfigManagerTest, FirstStartTurnsVibrationOnAndStoresIt) {
  InitConfigManager& config = Start();
  EXPECT_TRUE(config.RPEnableVibration.Value());
  EXPECT_EQ(config.RPRenderQuality.Value(), 0);
  EXPECT_TRUE(VibrateCtrl::Instance()->Enable);
  EXPECT_FALSE(config.EnableSnowballBounce());
  EXPECT_FALSE(config.EnableBreakField());
  EXPECT_TRUE(config.EnableMatchingUI());
  EXPECT_TRUE(config.EnableKillCameraResult());
  EXPECT_EQ(config.IntersticialSec(), 30.0f);
  EXPECT_EQ(StoredAfterRestart("Exp"), "True");
  EXPECT_EQ(Store()->GetString("Rank", "absent"), "absent");
}

TEST_F(InitConfigManagerTest, TurningVibrationOffIsStoredAndKeptAfterARestart) {
  InitConfigManager& config = Start();
  config.RPEnableVibration.SetValue(false);
  EXPECT_FALSE(VibrateCtrl::Instance()->Vibrate(VibrationType::NotificationFailure));
  EXPECT_EQ(engine::Haptics::RequestCount(), 0u);
  EXPECT_EQ(StoredAfterRestart("Exp"), "False");

  InitConfigManager& restarted = Start();
  EXPECT_FALSE(restarted.RPEnableVibration.Value());
  EXPECT_FALSE(VibrateCtrl::Instance()->Enable);

  restarted.RPEnableVibration.SetValue(true);
  EXPECT_TRUE(VibrateCtrl::Instance()->Vibrate(VibrationType::NotificationFailure));
  EXPECT_EQ(engine::Haptics::RequestCount(), 1u);
}

TEST_F(InitConfigManagerTest, TheStoreDecidesOverTheVibrationPreference) {
  // An earlier run switched vibration off through the control alone; the store still says on.
  Store()->Set("Exp", true);
  VibrateCtrl::Instance()->SetEnable(false);
  Restart();
  Start();
  EXPECT_TRUE(VibrateCtrl::Instance()->Enable);
  Restart();
  EXPECT_TRUE(VibrateCtrl::Instance()->Enable);
}

TEST_F(InitConfigManagerTest, StoredValuesAreReadBackAndUnreadableOnesFallBack) {
  struct Case {
    const char* exp;   // nullptr: absent
    const char* rank;  // nullptr: absent
    bool vibration;
    int quality;
  };
  const Case cases[] = {
      {nullptr, nullptr, true, 0},
      {"False", "3", false, 3},  // a quality stored by an earlier version is still offered
      {"true", "2", true, 2},
      {"maybe", "high", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.exp ? c.exp : "-") + " / " + (c.rank ? c.rank : "-"));
    Store()->RemoveAll();
    if (c.exp) Store()->Set("Exp", std::string(c.exp));
    if (c.rank) Store()->Set("Rank", std::string(c.rank));
    Restart();
    InitConfigManager& config = Start();
    EXPECT_EQ(config.RPEnableVibration.Value(), c.vibration);
    EXPECT_EQ(config.RPRenderQuality.Value(), c.quality);
    EXPECT_EQ(VibrateCtrl::Instance()->Enable, c.vibration);
    Restart();
  }
}

TEST_F(InitConfigManagerTest, ARenderQualityChoiceIsHeldForThisRunOnly) {
  Start().RPRenderQuality.SetValue(2);
  EXPECT_EQ(StoredAfterRestart("Rank"), "absent");
  EXPECT_EQ(Start().RPRenderQuality.Value(), 0);
}

TEST_F(InitConfigManagerTest, DeleteSettingForgetsTheStoredSettings) {
  InitConfigManager& config = Start();
  config.RPEnableVibration.SetValue(false);
  config.DeleteSetting();
  EXPECT_FALSE(config.RPEnableVibration.Value());
  EXPECT_EQ(StoredAfterRestart("Exp"), "absent");
  EXPECT_TRUE(Start().RPEnableVibration.Value());
}

// The sound and music switches: on when nothing is stored (and nothing is stored for it), each
// kept under its own key once turned, and handed to the speaker at start-up.
TEST_F(InitConfigManagerTest, TheSoundAndMusicSwitchesPersistEachUnderItsOwnKey) {
  InitConfigManager& first = Start();
  EXPECT_TRUE(first.RPEnableSound.Value());
  EXPECT_TRUE(first.RPEnableMusic.Value());
  EXPECT_EQ(StoredAfterRestart("Sound"), "absent");
  EXPECT_EQ(Store()->GetString("Music", "absent"), "absent");

  struct Case {
    bool sound, music;
  };
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(std::string("sound ") + (c.sound ? "on" : "off") + ", music " + (c.music ? "on" : "off"));
    InitConfigManager& config = Start();
    config.RPEnableSound.SetValue(c.sound);
    config.RPEnableMusic.SetValue(c.music);
    EXPECT_EQ(engine::Audio::soundsOn(), c.sound);
    EXPECT_EQ(engine::Audio::musicOn(), c.music);
    // Off is stored as such; on is stored once it was off before (else the key stays absent).
    EXPECT_EQ(StoredAfterRestart("Sound") == "False", !c.sound);
    EXPECT_EQ(Store()->GetString("Music", "absent") == "False", !c.music);
    // A fresh run starts the speaker from what was stored.
    InitConfigManager& restarted = Start();
    EXPECT_EQ(restarted.RPEnableSound.Value(), c.sound);
    EXPECT_EQ(engine::Audio::soundsOn(), c.sound);
    EXPECT_EQ(engine::Audio::musicOn(), c.music);
    Restart();
  }
}

}  // namespace

namespace {

// The text size and reduced motion: normal and off when nothing is stored (and nothing is
// stored for them), kept under their own keys once chosen, handed to the text engine and the
// effects at start-up; a step out of range reads as the nearest one there is.
TEST_F(InitConfigManagerTest, TheTextSizeAndReducedMotionPersistEachUnderItsOwnKey) {
  InitConfigManager& first = Start();
  EXPECT_EQ(first.RPTextSize.Value(), 0);
  EXPECT_FALSE(first.RPReducedMotion.Value());
  EXPECT_EQ(engine::TextEngine::sizeScale(), 1.0f);
  EXPECT_EQ(StoredAfterRestart("TextSize"), "absent");
  EXPECT_EQ(Store()->GetString("ReduceMotion", "absent"), "absent");

  struct Case {
    std::int32_t step;
    bool reduced;
    const char* storedStep;  // what the store holds afterwards
  };
  for (const Case c : {Case{2, true, "2"}, Case{1, false, "1"}, Case{0, true, "0"}, Case{9, false, "2"},
                       Case{-3, false, "0"}}) {
    SCOPED_TRACE("step " + std::to_string(c.step) + (c.reduced ? ", reduced" : ""));
    InitConfigManager& config = Start();
    config.RPTextSize.SetValue(c.step);
    config.RPReducedMotion.SetValue(c.reduced);
    const std::int32_t kept = std::clamp<std::int32_t>(c.step, 0, InitConfigManager::TextSizeSteps - 1);
    EXPECT_EQ(engine::TextEngine::sizeScale(), InitConfigManager::TextScales[kept]);
    EXPECT_EQ(engine::Motion::reduced(), c.reduced);
    EXPECT_EQ(StoredAfterRestart("TextSize"), c.storedStep);
    EXPECT_EQ(Store()->GetString("ReduceMotion", "absent") == "True", c.reduced);
    // A fresh run starts from what was stored.
    EXPECT_EQ(engine::TextEngine::sizeScale(), 1.0f) << "a new run starts at the normal size";
    InitConfigManager& restarted = Start();
    EXPECT_EQ(restarted.RPTextSize.Value(), kept);
    EXPECT_EQ(engine::TextEngine::sizeScale(), InitConfigManager::TextScales[kept]);
    EXPECT_EQ(engine::Motion::reduced(), c.reduced);
    Restart();
  }
  // A store written by another build with a step this one lacks.
  Store()->Set("TextSize", std::int32_t{7});
  Restart();
  EXPECT_EQ(Start().RPTextSize.Value(), InitConfigManager::TextSizeSteps - 1);
}

}  // namespace

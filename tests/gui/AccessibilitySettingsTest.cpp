#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/camera/RigCamTarget.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "combat/input/SnowInputDirector.h"
#include "content/PlayerContent.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Motion.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEngine.h"
#include "gui/FlowClickFixture.h"
#include "gui/GUICountDown.h"
#include "gui/GUIBtnEffectToggle.h"
#include "match/HoltPlayManager.h"
#include "match/InitConfigManager.h"

namespace {

using engine::Vector3;

// The text size and reduced motion, chosen on the settings panel as a player does: they take
// effect at once, and a restart of the game on the same data finds them again.
class AccessibilitySettingsTest : public testing_support::FlowClickFixture {
 protected:
  static engine::Text& Named(const char* name) {
    engine::GameObject* label = engine::GameObject::Find(name);
    EXPECT_NE(label, nullptr) << name;
    return *label->GetComponent<engine::Text>();
  }
  // The size the title's label is drawn at.
  static float TitleSize() { return Named("Title").layout().usedFontSize; }
  static bool Selected(const char* button) {
    engine::GameObject* tab = engine::GameObject::Find(button);
    EXPECT_NE(tab, nullptr) << button;
    return tab->GetComponent<GUIBtnEffectToggle>()->shownOn();
  }
};

TEST_F(AccessibilitySettingsTest, TheTextSizeReachesTheLayoutAtOnceAndAfterARestart) {
  StartGame();
  Click("Settings Button");
  const float normal = TitleSize();
  ASSERT_GT(normal, 0);
  // Each step lays the panel's texts out larger at once, where their boxes leave the room.
  float before = normal;
  for (int step = 1; step < InitConfigManager::TextSizeSteps; ++step) {
    SCOPED_TRACE(step);
    Click("Text Size " + std::to_string(step));
    EXPECT_EQ(engine::TextEngine::sizeScale(), InitConfigManager::TextScales[step]);
    EXPECT_GT(TitleSize(), before);
    before = TitleSize();
  }
  const float largest = before;
  EXPECT_GE(largest, 1.3f * normal);

  Restart();
  StartGame();
  Click("Settings Button");
  EXPECT_EQ(TitleSize(), largest);
  EXPECT_TRUE(Selected("Text Size 2"));
  EXPECT_FALSE(Selected("Text Size 0"));
  Click("Text Size 0");
  EXPECT_EQ(TitleSize(), normal);
}

TEST_F(AccessibilitySettingsTest, ReducedMotionLeavesTheCameraStillThroughAHitTheFlashLitOnceAndNoSignOvershooting) {
  // Through a hit on the player: how far the camera jolts off its follow, and the flash's
  // brightest colour and how many times it lights up.
  // And on the way, how far the countdown's sign grows past its size.
  struct Seen {
    float jolt = 0, brightest = 0, sign = 0;
    int lightings = 0;
  };
  auto hit = [this]() -> Seen {
    Seen seen;
    Click("Start Button");
    EXPECT_TRUE(RunUntil(GSC::CountDown, 30));
    auto* countdown = scene().FindObjectOfType<GUICountDown>();
    EXPECT_TRUE(countdown && countdown->ReadyText);
    for (int frame = 0; frame < 600 && !GSC::NowStateIs(GSC::Game); ++frame) {
      Frames(1);
      if (countdown && countdown->ReadyText) seen.sign = std::max(seen.sign, countdown->ReadyText->localScale().x);
    }
    EXPECT_TRUE(GSC::NowStateIs(GSC::Game));
    Seconds(0.5);
    HoldBigBallActor& player = *HoltPlayManager::Instance()->player;
    auto* rig = engine::Camera::main()->GetComponent<RigCamTarget>();
    engine::MeshRenderer* body = nullptr;
    for (auto* renderer : player.gameObject().GetComponentsInChildren<engine::MeshRenderer>())
      if (!body && !renderer->GetComponent<SnowInputDirector>() && !renderer->materials.empty() &&
          renderer->materials.front())
        body = renderer;
    EXPECT_TRUE(rig && body);
    if (!rig || !body) return seen;
    bool lit = false;
    player.OnJumping.Invoke({0, 1050, 1500});
    for (int frame = 0; frame < 40; ++frame) {
      Frames(1);
      seen.jolt = std::max(seen.jolt, rig->ShakeOffset().magnitude());
      const engine::Color c = body->materials.front()->color();
      const float bright = std::max({c.r, c.g, c.b});
      seen.brightest = std::max(seen.brightest, bright);
      const bool now = bright > 1.5f;
      if (now && !lit) ++seen.lightings;
      lit = now;
    }
    return seen;
  };

  StartGame();
  const Seen full = hit();
  EXPECT_GT(full.jolt, 0.05f);
  EXPECT_EQ(full.lightings, 2) << "lit, dark, lit";
  EXPECT_GT(full.sign, 1.02f) << "the sign overshoots as it grows";

  Restart();
  StartGame();
  Click("Settings Button");
  Click("Reduce Motion Button");
  EXPECT_TRUE(engine::Motion::reduced());
  Click("Back Button");
  Restart();
  StartGame();
  EXPECT_TRUE(engine::Motion::reduced()) << "kept across a restart";
  const Seen calm = hit();
  EXPECT_EQ(calm.jolt, 0);
  EXPECT_EQ(calm.lightings, 1);
  EXPECT_LE(calm.brightest, content::HitFlash::kFlashColor.r);
  EXPECT_LE(calm.sign, 1.0f + 1e-4f);
}

}  // namespace

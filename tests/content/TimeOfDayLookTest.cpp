// Every time-of-day look keeps the field, the balls and the fighters readable against the sea:
// their lit colours stand out from the lit sea by at least 3 to 1 (the contrast ratio of
// relative luminances). Lit colours follow the window renderer's lighting of an upward face:
// albedo * (ambient + sun * intensity * lambert), and for the sea its own colour under 0.8 of
// the ambient and 0.4 of the sun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/CombatTemplates.h"
#include "content/Characters.h"
#include "content/TimeOfDayContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "match/ChangeLightMan.h"
#include "support/SceneFixture.h"

namespace {

using engine::Color;

float Linear(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(Color a, Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Light {
  Color sun, ambient;
  float lambert;  // of an upward face
};

Color Lit(Color albedo, const Light& l, float ambientShare = 1, float sunShare = 1) {
  auto ch = [&](float a, float s, float am) { return std::clamp(a, 0.0f, 1.0f) * (am * ambientShare + s * sunShare * l.lambert); };
  return {ch(albedo.r, l.sun.r, l.ambient.r), ch(albedo.g, l.sun.g, l.ambient.g), ch(albedo.b, l.sun.b, l.ambient.b), 1};
}

class TimeOfDayLookTest : public testing_support::SceneFixture {};

TEST_F(TimeOfDayLookTest, FieldBallsAndFightersStandOutFromTheSeaInEveryLook) {
  std::vector<std::pair<std::string, Color>> things;  // the brightest large surface of each
  {
    engine::SceneBuild build;
    content::BuildConfigurationAndTimeOfDay();
    // A field part after a reset is white, top and sides.
    things.emplace_back("field", Color::white());
    engine::GameObject& ball = content::SnowBallTemplate(nullptr).Instantiate();
    things.emplace_back("ball", ball.GetComponentsInChildren<engine::MeshRenderer>().at(0)->materials.at(0)->color());
    // A fighter is told by the lightest of its body, belly and accent colours: a dark body alone
    // cannot stand out from a blue sea, but a light belly, snout or mane does.
    for (const content::CharacterInfo& info : content::CharacterList()) {
      engine::GameObject& model = content::CharacterTemplate(info.name).Instantiate();
      Color best{0, 0, 0, 1};
      for (auto* renderer : model.GetComponentsInChildren<engine::MeshRenderer>()) {
        for (const auto& material : renderer->materials) {
          const std::string& part = material->name();
          if (part != "Body" && part != "Belly" && part != "Accent") continue;
          if (Luminance(material->color()) > Luminance(best)) best = material->color();
        }
      }
      ASSERT_GT(Luminance(best), 0) << info.name << " has no body, belly or accent material";
      things.emplace_back(info.name, best);
    }
  }
  ChangeLightMan* looks = ChangeLightMan::Instance();
  ASSERT_NE(looks, nullptr);
  ASSERT_TRUE(looks->Light);
  ASSERT_TRUE(looks->LPWater);
  const float lambert = std::max(0.0f, -looks->Light->transform().forward().y);
  ASSERT_GT(lambert, 0.3f);
  for (std::int32_t time : {0, 1, 2}) {
    const ChangeLightMan::LightSetting& look = looks->SettingOf(time);
    const float k = looks->Light->intensity;
    const Color sun{look.SunColor.r * k, look.SunColor.g * k, look.SunColor.b * k, 1};
    const Light light{sun, look.Ambient, lambert};
    const Color sea = Lit(look.SeaColor, light, 0.8f, 0.4f);
    for (const auto& [name, albedo] : things) {
      EXPECT_GE(Contrast(Lit(albedo, light), sea), 3.0f) << name << " against the sea in look " << time;
    }
  }
}

}  // namespace

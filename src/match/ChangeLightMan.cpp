/*
 * Works out the arena's look from the match count at start, then steps it each time the Back state
 * ends. Both paths finish in ChangeLighting, which applies the look to light, ambient, water and
 * scenery.
 */
#include "match/ChangeLightMan.h"

#include "engine/core/Scene.h"
#include "match/GameStateController.h"

namespace {

constexpr std::int32_t MatchesPerLook = 2;
constexpr std::int32_t LookCount = 3;

// A damaged counter may be negative; the sequence still starts from a valid look.
std::int32_t NonNegativeMod(std::int32_t value, std::int32_t divisor) {
  // The remainder keeps the sign of value: -1 % 6 is -1, which becomes 5.
  const std::int32_t r = value % divisor;
  return r < 0 ? r + divisor : r;
}

}  // namespace

const ChangeLightMan::LightSetting& ChangeLightMan::SettingOf(std::int32_t time) const {
  switch (time) {
    case static_cast<std::int32_t>(LightTime::Evening):
      return Evening;
    case static_cast<std::int32_t>(LightTime::Night):
      return Night;
    default:
      return Day;
  }
}

void ChangeLightMan::ChangeLighting(std::int32_t time) {
  const LightSetting& setting = SettingOf(time);
  if (Light) Light->color = setting.SunColor;
  engine::RenderSettings::setAmbientLight(setting.Ambient);
  if (LPWater) {
    LPWater->SetColor("_SunColor", setting.SunColor);
    LPWater->SetColor("_Color", setting.SeaColor);
  }
  // Hide first, so a group that two looks share stays shown with the chosen one.
  for (const LightSetting* other : {&Day, &Evening, &Night}) {
    // Compares addresses, which works because SettingOf returns a reference to one of these three
    // members.
    if (other != &setting && other->MiscObjecs) other->MiscObjecs->SetActive(false);
  }
  if (setting.MiscObjecs) setting.MiscObjecs->SetActive(true);
}

void ChangeLightMan::ResumeTimeOfDay(std::int32_t matchesPlayed) {
  playcount = NonNegativeMod(matchesPlayed, MatchesPerLook);
  // Nine matches: 9 % 6 = 3 and 3 / 2 = 1, evening, with playcount 1, so the next match brings
  // night.
  timeIndex = NonNegativeMod(matchesPlayed, MatchesPerLook * LookCount) / MatchesPerLook;
  ChangeLighting(timeIndex);
}

void ChangeLightMan::Start() {
  // The count is read just this once; from here AdvanceAfterMatch keeps playcount and timeIndex
  // going.
  ResumeTimeOfDay(MatchesPlayed());
  GameStateController::Back.OnEnd().Subscribe(*this, [this] { AdvanceAfterMatch(); });
}

void ChangeLightMan::AdvanceAfterMatch() {
  ++playcount;
  if (playcount < MatchesPerLook) return;
  playcount = 0;
  timeIndex = NonNegativeMod(timeIndex + 1, LookCount);
  ChangeLighting(timeIndex);
}

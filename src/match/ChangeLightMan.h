#pragma once

#include <cstdint>
#include <functional>

#include "base/SingletonDefine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"

// Gives the arena a time of day. The look moves on every two finished matches (day, day,
// evening, evening, night, night, day, ...) and follows the number of matches played, so the
// sequence carries on across restarts.
class ChangeLightMan : public QelBase::SingletonDefine<ChangeLightMan> {
 public:
  enum class LightTime : std::int32_t { Day = 0, Evening = 1, Night = 2 };

  struct LightSetting {
    // Scenery shown only with this look (clouds by day, stars by night); may be absent.
    engine::Ref<engine::GameObject> MiscObjecs;
    engine::Color SunColor;
    engine::Color SeaColor;
    engine::Color Ambient;
  };

  // Scene content; either may be absent, and then that part of a look is not applied.
  engine::Ref<engine::Light> Light;
  engine::MaterialPtr LPWater;
  LightSetting Day;
  LightSetting Evening;
  LightSetting Night;
  // The matches of the career so far. The game scene reads them from the score; left unset, the
  // sequence starts at the first day.
  std::function<std::int32_t()> PlayCount;

  // Finished matches since the look last changed: 0 or 1.
  std::int32_t playcount = 0;
  // The current look, a LightTime value.
  std::int32_t timeIndex = static_cast<std::int32_t>(LightTime::Day);

  // Applies the look of `time`: 1 is evening, 2 night, anything else day.
  void ChangeLighting(std::int32_t time);
  const LightSetting& SettingOf(std::int32_t time) const;

  // Picks up the sequence where `matchesPlayed` finished matches left it and applies its look.
  void ResumeTimeOfDay(std::int32_t matchesPlayed);

 protected:
  void Start() override;

 private:
  // One finished match: every second one moves the look on.
  void AdvanceAfterMatch();
  std::int32_t MatchesPlayed() const { return PlayCount ? PlayCount() : 0; }
};

#include "ucenter/GameAchieveMan.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/RunState.h"
#include "engine/rx/Delay.h"
#include "match/GameStateController.h"
#include "progress/PlayerDataManager.h"
#include "progress/SnowScoreMan.h"
#include "ucenter/SkinManager.h"

using QelBase::UCenter::PlayerDataManager;
using QelBase::UCenter::SkinManager;
using GSC = GameStateController;

namespace {

std::string Int(int value) { return std::to_string(value); }

}  // namespace

void GameAchieveMan::Init() {
  if (initialized_) return;
  GameAchieveMan* self = Instance();
  if (!self) return;
  initialized_ = true;
  engine::RunState::OnReset([] { initialized_ = false; });
  self->SetAchievement();
}

std::string GameAchieveMan::BestRateText(float rate) {
  const float cut = std::floor(rate * 10.0f) * 0.1f;
  char text[48];
  std::snprintf(text, sizeof text, "Best %.1f", static_cast<double>(cut));
  return text;
}

GameAchieveMan::Unit* GameAchieveMan::Find(const std::string& key) const {
  for (const auto& unit : achievements) {
    if (unit->Key == key) return unit.get();
  }
  return nullptr;
}

void GameAchieveMan::SetAchievement() {
  using Manager = QelBase::UCenter::AchievementSystem::AchievementManager;
  auto manager = Manager::Get(Manager::defaultKvsKey);
  // The catalogue keeps its manager: the units' saving listener refers to it.
  if (!achievementManager) achievementManager = manager;
  else manager = achievementManager;
  SnowScoreMan* score = SnowScoreMan::Instance();
  SkinManager* skins = SkinManager::Instance();
  QelBase::UCenter::SkinGroup* characters = skins->GetSkinGroup("Character");
  PlayerDataManager* player = PlayerDataManager::Instance();

  // How a row is tried: it is handed the unit and subscribes the handler that tries it.
  using Trigger = std::function<void(Unit&)>;
  auto onInitEnd = [this](Unit& unit) { GSC::Init.OnEnd().Subscribe(*this, [&unit] { unit.TryAchieving(); }); };
  auto twoFramesIntoSuccess = [this](Unit& unit) {
    GSC::Success.OnStart().Subscribe(*this, [this, &unit] {
      engine::Delay::Frames(*this, 2, [&unit] { unit.TryAchieving(); });
    });
  };
  auto onChange = [this](auto& property) {
    return [this, &property](Unit& unit) { property.Subscribe(*this, [&unit](const auto&) { unit.TryAchieving(); }); };
  };

  struct Row {
    const char* key;
    const char* descriptionKey;
    std::function<bool()> condition;
    Trigger trigger;
    std::function<float()> ratio;
    std::function<std::string()> ratioText;
  };
  const std::vector<Row> rows = {
      {"loginTommorow", "LOGINTOMMORROW", [player] { return player->GetTotalLoginDays() > 1; }, onInitEnd,
       [player] { return static_cast<float>(player->GetTotalLoginDays() - 1); },
       [player] { return Int(player->GetTotalLoginDays() - 1) + "/1"; }},
      {"loginContinue7", "LOGINCONTINUE7", [player] { return player->GetContinuousLoginDays() > 6; }, onInitEnd,
       [player] { return static_cast<float>(player->GetContinuousLoginDays()) / 7.0f; },
       [player] { return Int(player->GetContinuousLoginDays()) + "/7"; }},
      {"champion", "CHAMPIONFIRST", [score] { return score->playerOrder == 1; }, twoFramesIntoSuccess,
       [score] { return static_cast<float>(score->BestOrder); }, [score] { return "Best " + Int(score->BestOrder); }},
      {"champTotal50", "CHAMPIONTOTAL50", [score] { return score->TopCount() >= 50; }, onChange(score->RPTopCount),
       [score] { return static_cast<float>(score->TopCount()) / 50.0f; },
       [score] { return Int(score->TopCount()) + " / 50"; }},
      {"x2Snowball", "SNOWBALL2X", [score] { return score->MaxSnowballSizeRate() >= 2.0f; },
       onChange(score->RPMaxSnowballSizeRate), [score] { return score->MaxSnowballSizeRate() * 0.5f; },
       [score] { return BestRateText(score->MaxSnowballSizeRate()); }},
      {"x4Snowball", "SNOWBALL4X", [score] { return score->MaxSnowballSizeRate() >= 4.0f; },
       onChange(score->RPMaxSnowballSizeRate), [score] { return score->MaxSnowballSizeRate() * 0.25f; },
       [score] { return BestRateText(score->MaxSnowballSizeRate()); }},
      {"Kill4In1Game", "KILL4PLAYERONCE", [score] { return score->KillPerOneGame() > 3; },
       onChange(score->RPkillPerOneGame), [score] { return static_cast<float>(score->KillPerOneGame()) * 0.25f; },
       [score] { return Int(score->KillPerOneGame()) + "/4"; }},
      {"Kill6In1Game", "KILL6PLAYERONCE", [score] { return score->KillPerOneGame() > 5; },
       onChange(score->RPkillPerOneGame), [score] { return static_cast<float>(score->KillPerOneGame()) / 6.0f; },
       [score] { return Int(score->KillPerOneGame()) + "/6"; }},
      {"KillTotal100", "KILL100PLAYETOTAL", [score] { return score->TotalKillCount() >= 100; },
       onChange(score->RPTotalKillCount), [score] { return static_cast<float>(score->TotalKillCount()) / 100.0f; },
       [score] { return Int(score->TotalKillCount()) + "/100"; }},
  };
  std::vector<Row> all = rows;
  // Rows 10-15: one per tier above Bronze, reached when the rank leaves the tier below it.
  const char* rankKeys[][2] = {{"Rank1Silver", "RANKTOSLIVER"},  {"Rank2Gold", "RANKTOGOLD"},
                               {"Rank3Diamond", "RANKTODIAMOND"}, {"Rank4Expert", "RANKTOEXPERT"},
                               {"Rank5Master", "RANKTOMASTER"},  {"Rank6Legend", "RANKTOLENGEND"}};
  for (int tier = 1; tier <= 6; ++tier) {
    const int need = 3 * tier;
    all.push_back({rankKeys[tier - 1][0], rankKeys[tier - 1][1], [score, need] { return score->Rank() > need - 1; },
                   onChange(score->RPRank),
                   [score, need] { return static_cast<float>(score->Rank()) / static_cast<float>(need); },
                   [score, need] { return Int(score->Rank()) + "/" + Int(need); }});
  }

  for (const Row& row : all) {
    const std::string description = LocalizedText ? LocalizedText(row.descriptionKey) : std::string(row.descriptionKey);
    std::shared_ptr<Unit> unit = manager->MakeNewAchievement(row.key, description, row.condition, "Default");
    achievements.push_back(unit);
    if (characters) {
      for (const auto& skin : characters->Skins) {
        if (skin->Name == row.key) {
          skins->TryConnectAchievementAndSkin(skin.get(), unit);
          break;
        }
      }
    }
    row.trigger(*unit);
    unit->RegisterRatioFunc(row.ratio).RegisterRatioTextFunc(row.ratioText);
    // The skin keeps the unit for the whole run; this catalogue lives as long as its scene.
    unit->AddListenerOnAchieved([self = engine::Ref<GameAchieveMan>(this)](Unit& achieved) {
      if (self) self->OpenAchievePopup(achieved);
    });
  }
}

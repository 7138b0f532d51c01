#include "content/GameScene.h"

#include <string>

#include "base/replay/MatchReplay.h"

#include "combat/player/PlayerStateController.h"
#include "content/LocalizationContent.h"
#include "content/MainCamera.h"
#include "content/MatchContent.h"
#include "content/PlayerContent.h"
#include "content/ScreenKitContent.h"
#include "content/SkinContent.h"
#include "content/screens/MatchScreens.h"
#include "content/screens/PauseScreen.h"
#include "content/screens/Screens.h"
#include "content/TextContent.h"
#include "content/TimeOfDayContent.h"
#include "debug/Autopilot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Audio.h"
#include "engine/render/Camera.h"
#include "gui/CosmeticRandom.h"
#include "gui/GUICountDown.h"
#include "gui/LangManager.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "match/MatchReplayRecorder.h"
#include "services/AdController.h"
#include "services/ServicesManager.h"
#include "ucenter/AminalSkinManager.h"
#include "ucenter/GameAchieveMan.h"
#include "ucenter/SkinManager.h"

namespace content {

namespace {

// What the steps hand on to later steps.
struct SceneBuildContext {
  engine::Scene& scene;
  const GameSceneOptions& options;
  engine::Camera* mainCamera = nullptr;
};

struct SceneBuildStep {
  const char* name;
  void (*run)(SceneBuildContext&);
};

// The "LangManager" template; objects built later fill their texts from it.
void Localization(SceneBuildContext&) { RegisterLocalization(); }

// The text engine on the installed fonts, in the language of the texts: labels made later lay
// out real text, headless runs included.
void Text(SceneBuildContext&) { InstallText(); }

// Device information and the rank icons, which every screen may use.
void ScreenKit(SceneBuildContext&) { BuildScreenKit(); }

void GameState(SceneBuildContext&) {
  engine::GameObject::Create("GameStateController").AddComponent<GameStateController>();
}

// The unit identifiers are placeholders until real units exist.
void Advertising(SceneBuildContext&) {
  engine::GameObject::Create("AdController").AddComponent<AdController>();
  auto& ads = engine::GameObject::Create("ServicesManager").AddComponent<ServicesManager>();
  ads.splashAdID_android = "app-open-unit";
  ads.bannerID_android = "banner-unit";
  ads.interstitialID_android = "interstitial-unit";
  ads.rewardedVideoAdsID_android = "rewarded-unit";
}

void ConfigurationAndTimeOfDay(SceneBuildContext&) { BuildConfigurationAndTimeOfDay(); }

// Cameras are not enabled until the build ends, so the main one is found by its tag.
void MainCamera(SceneBuildContext& ctx) {
  BuildMainCamera();
  for (engine::Camera* camera : ctx.scene.FindObjectsOfType<engine::Camera>()) {
    if (camera->gameObject().CompareTag("MainCamera")) ctx.mainCamera = camera;
  }
}

void Match(SceneBuildContext& ctx) {
  BuildMatch({ctx.options.rivals, ctx.options.breakField},
             ctx.mainCamera ? &ctx.mainCamera->transform() : nullptr);
}

void PlayerControlAndPlayCamera(SceneBuildContext& ctx) { BuildPlayerControl(ctx.mainCamera); }

// The character templates, found by name by the skin catalogue.
void Characters(SceneBuildContext&) { RegisterCharacters(); }

// The models the fighters wear, the title pedestal and the crown; the achievement catalogue's
// object (its achievements are made once the build has ended).
void SkinsAndAchievements(SceneBuildContext&) {
  HoltPlayManager* match = HoltPlayManager::Instance();
  BuildSkins(PlayerStateController::Instance(), match ? match->Player() : nullptr, match);
  auto& catalogue = engine::GameObject::Create("GameAchieveMan").AddComponent<GameAchieveMan>();
  catalogue.LocalizedText = [](const std::string& key) {
    LangManager* lang = LangManager::GetInstance();
    return lang ? lang->GetString(key) : key;
  };
}

// The screens before a match (title, settings, matching, countdown) and the ads on screen.
void Screens(SceneBuildContext&) {
  HoltPlayManager* match = HoltPlayManager::Instance();
  BuildScreens(match ? match->Player() : nullptr);
}

// The HUD and the screens after a match (victory, result, rank gauge, rank-up view).
void MatchScreens(SceneBuildContext& ctx) {
  HoltPlayManager* match = HoltPlayManager::Instance();
  BuildMatchScreens(match ? match->Player() : nullptr, ctx.mainCamera);
  // Over all of them: the pause menu and the question before quitting.
  screens::BuildPauseScreen();
}

// The recorder of every match, told where the scene's random source started and how to read
// the skins the fighters wear.
void Replays(SceneBuildContext& ctx) {
  if (!ctx.options.recordReplays) return;
  auto& recorder = engine::GameObject::Create("MatchReplayRecorder").AddComponent<MatchReplayRecorder>();
  recorder.seed = ctx.options.seed;
  recorder.LastDealtSkin = [] {
    AminalSkinManager* skins = AminalSkinManager::Instance();
    return skins ? skins->lastDealt() : std::pair<int, int>{-1, -1};
  };
  recorder.PilotOf = [](const IRimeholtInput& input) -> std::string {
    const auto* pilot = dynamic_cast<const debug::Autopilot*>(&input);
    return pilot ? debug::Autopilot::NameOf(pilot->style) : "";
  };
  recorder.PlayerWears = [] {
    auto* skins = QelBase::UCenter::SkinManager::Instance();
    auto* worn = skins ? skins->GetSelectedSkin("Character") : nullptr;
    return worn ? worn->FullName : std::string();
  };
  recorder.PlayerColour = []() -> std::optional<std::array<float, 4>> {
    AminalSkinManager* dresser = AminalSkinManager::Instance();
    if (!dresser || !dresser->HasSelectedColor()) return std::nullopt;
    const engine::Color c = dresser->GetSelectedColor({});
    return std::array<float, 4>{c.r, c.g, c.b, c.a};
  };
  recorder.HintShown = [] {
    engine::Scene* scene = engine::Scene::Active();
    GUICountDown* countdown = scene ? scene->FindObjectOfType<GUICountDown>() : nullptr;
    return countdown && countdown->TutorialViewer && countdown->TutorialViewer->activeInHierarchy();
  };
}

// In build order: a step may use what the steps above it made. A new part of the scene is one
// more function and one more line here.
constexpr SceneBuildStep kSceneBuildSteps[] = {
    {"localization", Localization},
    {"text", Text},
    {"characters", Characters},
    {"screen kit", ScreenKit},
    {"game state", GameState},
    {"advertising", Advertising},
    {"configuration and time of day", ConfigurationAndTimeOfDay},
    {"main camera", MainCamera},
    {"match", Match},
    {"player control and play camera", PlayerControlAndPlayCamera},
    {"skins and achievements", SkinsAndAchievements},
    {"screens", Screens},
    {"match screens", MatchScreens},
    {"replays", Replays},
};

}  // namespace

GameSceneOptions ReplaySceneOptions(const QelBase::Replay::MatchReplay& replay) {
  GameSceneOptions options;
  options.seed = replay.seed;
  options.rivals = static_cast<int>(replay.rivals.size());
  options.breakField = replay.breakField;
  options.recordReplays = false;
  return options;
}

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options) {
  engine::Random::InitState(options.seed);
  engine::Audio::Seed(options.seed);
  gui::CosmeticRandom::Seed(options.seed);
  {
    engine::SceneBuild build;
    SceneBuildContext ctx{scene, options};
    for (const SceneBuildStep& step : kSceneBuildSteps) {
      try {
        step.run(ctx);
      } catch (...) {
        std::string line = "scene build stopped in step \"";
        line.append(step.name).append("\"");
        engine::Log::Error(line);
        throw;
      }
    }
  }
  // Once the scene has loaded (every object created, none on its first frame yet).
  GameAchieveMan::Init();
}

}  // namespace content

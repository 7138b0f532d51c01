#include "content/screens/Screens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "gui/ScreenNavigator.h"

namespace content {

namespace screens {

void BuildEventSystem() {
  engine::Scene* scene = engine::Scene::Active();
  if (scene && scene->FindObjectOfType<engine::EventSystem>()) return;
  auto& go = engine::GameObject::Create("EventSystem");
  go.AddComponent<engine::EventSystem>();
  go.AddComponent<engine::StandaloneInputModule>();
  go.AddComponent<ScreenNavigator>();
}

}  // namespace screens

void BuildScreens(HoldBigBallActor* player) {
  screens::BuildEventSystem();
  // Before the title: the title reads the skin screen's new-skin word as the title starts.
  screens::BuildSkinScreen();
  screens::BuildAchievePopup();
  screens::BuildSkinChooser();
  screens::BuildTitleScreen(player);
  screens::BuildSettingsScreen();
  screens::BuildMatchingScreen(player);
  screens::BuildCountDownScreen();
  screens::BuildRatePopup();
  screens::BuildAdsOverlay();
  screens::BuildReadFailureNotice();
}

}  // namespace content

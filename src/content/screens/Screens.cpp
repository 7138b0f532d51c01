#include "content/screens/Screens.h"

#include "content/screens/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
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
  auto& navigator = go.AddComponent<ScreenNavigator>();
  // The keys' selection, drawn over every screen and the ads' cards.
  engine::RectTransform& canvas = ScreenCanvas("Selection Canvas", 1001);
  engine::RectTransform& frame = Anchored("Selection Frame", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
  Picture(frame, "select_frame", engine::Color(1.0f, 0.84f, 0.22f, 1), engine::Image::Type::Sliced);
  frame.gameObject().SetActive(false);
  navigator.selectionFrame = &frame;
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

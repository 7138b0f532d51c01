#include "debug/Autoplay.h"

#include "combat/fighter/HoldBigBallActor.h"
#include "debug/Autopilot.h"
#include "debug/FlowDriver.h"
#include "engine/core/Scene.h"
#include "match/HoltPlayManager.h"

namespace debug {

FlowDriver& StartAutoplay(Autopilot::Style style) {
  engine::SceneBuild build;
  if (HoldBigBallActor* player = HoltPlayManager::Instance()->Player()) Autopilot::Attach(*player).style = style;
  engine::Scene* scene = engine::Scene::Active();
  FlowDriver* driver = scene ? scene->FindObjectOfType<FlowDriver>() : nullptr;
  if (!driver) driver = &engine::GameObject::Create("FlowDriver").AddComponent<FlowDriver>();
  driver->pressStart = true;
  return *driver;
}

}  // namespace debug

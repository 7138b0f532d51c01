#include "content/TimeOfDayContent.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "match/ChangeLightMan.h"
#include "match/InitConfigManager.h"
#include "progress/SnowScoreMan.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector3;

// A group of plain shapes of one colour, shown only with one look.
GameObject& MakeScenery(const char* name, Color color, Mesh::Shape shape, Vector3 size,
                        std::initializer_list<Vector3> positions) {
  GameObject& group = GameObject::Create(name);
  auto material = std::make_shared<engine::Material>(std::string(name) + "Material", color);
  int n = 0;
  for (Vector3 p : positions) {
    GameObject& piece = GameObject::Create(std::string(name) + std::to_string(++n), &group.transform());
    piece.transform().setPosition(p);
    auto& renderer = piece.AddComponent<engine::MeshRenderer>();
    renderer.mesh = Mesh::Make(shape, size);
    renderer.materials = {material};
    renderer.castShadows = false;
  }
  return group;
}

}  // namespace

void SkyByTimeOfDay::LateUpdate() {
  engine::Camera* camera = engine::Camera::main();
  ChangeLightMan* looks = ChangeLightMan::Instance();
  if (!camera || !looks) return;
  switch (looks->timeIndex) {
    case static_cast<std::int32_t>(ChangeLightMan::LightTime::Evening):
      camera->backgroundColor = Evening;
      break;
    case static_cast<std::int32_t>(ChangeLightMan::LightTime::Night):
      camera->backgroundColor = Night;
      break;
    default:
      camera->backgroundColor = Day;
  }
}

void BuildConfigurationAndTimeOfDay() {
  GameObject::Create("InitConfigManager").AddComponent<InitConfigManager>();

  GameObject& sun = GameObject::Create("Sun");
  sun.transform().setEulerAngles({50, -30, 0});
  engine::Light& light = sun.AddComponent<engine::Light>();
  // Sun and ambient add up: together they stay near 1 on a sunlit top, so pale snow keeps its
  // tint instead of washing out to white, and shaded sides fall to the ambient alone.
  light.intensity = 0.65f;

  // The sea far below the floating field.
  auto water = std::make_shared<engine::Material>("LPWater");
  GameObject& sea = GameObject::Create("Sea");
  sea.transform().setPosition({0, -30, 0});
  auto& seaRenderer = sea.AddComponent<engine::MeshRenderer>();
  seaRenderer.mesh = Mesh::Make(Mesh::Shape::Plane, {400, 1, 400});
  seaRenderer.materials = {water};
  seaRenderer.castShadows = false;

  GameObject& clouds = MakeScenery("DayClouds", Color::FromBytes(250, 252, 255), Mesh::Shape::Sphere, {9, 2.5f, 5},
                                   {{-40, 22, 35}, {30, 26, 45}, {55, 20, -10}, {-50, 24, -30}});
  GameObject& lanterns = MakeScenery("EveningLanterns", Color::FromBytes(255, 170, 90), Mesh::Shape::Sphere,
                                     {1.2f, 1.6f, 1.2f}, {{-16, 2, 16}, {16, 2, 16}, {16, 2, -16}, {-16, 2, -16}});
  GameObject& stars = MakeScenery("NightStars", Color::FromBytes(255, 250, 225), Mesh::Shape::Sphere, {0.8f, 0.8f, 0.8f},
                                  {{-60, 45, 40}, {-20, 55, 70}, {25, 50, 60}, {65, 42, 20}, {50, 58, -45},
                                   {-45, 48, -55}, {5, 62, -70}});

  ChangeLightMan& timeOfDay = GameObject::Create("ChangeLightMan").AddComponent<ChangeLightMan>();
  timeOfDay.Light = light;
  timeOfDay.LPWater = water;
  // Looked up rather than made: a scene without a score starts the sequence at the first day.
  timeOfDay.PlayCount = [] {
    engine::Scene* scene = engine::Scene::Active();
    SnowScoreMan* score = scene ? scene->FindObjectOfType<SnowScoreMan>() : nullptr;
    return score ? score->PlayCount() : 0;
  };
  // Sun, sea and ambient of each look. The sea is kept deep and the light on the field strong
  // enough that the field, the balls and the fighters stand out from the sea by at least 3 to 1
  // in every look, the night's moonlight included; the evening's sun is a warm orange that
  // leaves white a pale peach, so that a red flash still reads as red.
  timeOfDay.Day = {clouds, Color::FromBytes(255, 246, 228), Color::FromBytes(40, 118, 186),
                   Color::FromBytes(112, 122, 136)};
  timeOfDay.Evening = {lanterns, Color::FromBytes(255, 170, 110), Color::FromBytes(70, 64, 130),
                       Color::FromBytes(112, 92, 100)};
  timeOfDay.Night = {stars, Color::FromBytes(176, 196, 255), Color::FromBytes(12, 26, 66),
                     Color::FromBytes(96, 108, 150)};
  // The sky behind the field and the haze the far sea fades into follow the look.
  auto& sky = GameObject::Create("SkyByTimeOfDay").AddComponent<SkyByTimeOfDay>();
  sky.Day = Color::FromBytes(150, 196, 232);
  sky.Evening = Color::FromBytes(150, 112, 140);
  sky.Night = Color::FromBytes(16, 24, 52);
  // Until the first look is applied, only one group shows.
  lanterns.SetActive(false);
  stars.SetActive(false);
}

}  // namespace content

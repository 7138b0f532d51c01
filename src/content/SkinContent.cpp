#include "content/SkinContent.h"

#include <algorithm>
#include <memory>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/player/PlayerStateController.h"
#include "content/Characters.h"
#include "content/screens/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "ucenter/AminalSkinManager.h"
#include "ucenter/AniCrownShake.h"
#include "ucenter/SkinModel.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;

// Rivals' body colours: bright and far apart in hue, so that two rivals of one character still
// tell apart, and none close to the field's white or the sea's blue.
std::vector<Color> Palette() {
  return {Color::FromBytes(230, 70, 70),  Color::FromBytes(245, 150, 40), Color::FromBytes(240, 210, 50),
          Color::FromBytes(110, 190, 70), Color::FromBytes(40, 170, 150), Color::FromBytes(150, 90, 210),
          Color::FromBytes(230, 100, 170), Color::FromBytes(130, 85, 55), Color::FromBytes(70, 75, 95),
          Color::FromBytes(200, 200, 210)};
}

// Where the title camera sees the pedestal: on the water, turned three quarters toward the
// camera so the face shows. Its x follows the window (PedestalBesideScreens).
struct PedestalPlace {
  engine::Vector3 position;
  float scale;
};
// Within the title screen's column: far enough for the tallest character to stand whole in the
// gap between the name field and the rank gauge, the side buttons either side of it.
constexpr PedestalPlace kInColumn{{0.0f, 0.3f, 0.85f}, 1.34f};
// Beside the column, with the window's height to itself: nearer and bigger.
constexpr PedestalPlace kBesideColumn{{0.0f, 0.3f, -1.55f}, 1.74f};
constexpr float kPedestalFacing = 200.0f;
// The room beside the column that the bigger pedestal needs, as a share of the screen's height
// (the title camera's angle of view is vertical, so this holds for any window shape).
constexpr float kBesideRoomShare = 0.5f;
// Over the head of the tallest character.
constexpr float kCrownHeight = 1.62f;

// Shows its object on the title only: the pedestal stands where the field is, in the way of
// play, and behind the skin screen's own model, which it would show through the screen's dim.
class TitleOnly : public engine::Component {
 protected:
  void Start() override {
    using GSC = GameStateController;
    GSC::Title.OnStart().Subscribe(*this, [this] { gameObject().SetActive(true); });
    for (GSC::State* state : {&GSC::SkinUI, &GSC::Matching}) {
      state->OnStart().Subscribe(*this, [this] { gameObject().SetActive(false); });
    }
  }
};

// Keeps the pedestal where the title screen leaves room for it. The screens are a column of the
// portrait shape at the window's left, as high as the window: in a tall window the pedestal
// stands in the column's middle, in a window with room enough beside the column, bigger, in the
// middle of that room.
class PedestalBesideScreens : public engine::Component {
 protected:
  void LateUpdate() override {
    engine::Camera* camera = engine::Camera::main();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    if (!camera || w <= 0 || h <= 0) return;
    const float column = std::min(w, h * screens::kWidth / screens::kHeight);
    const float room = w - column;
    const bool beside = room >= h * kBesideRoomShare;
    const PedestalPlace& place = beside ? kBesideColumn : kInColumn;
    transform().setLocalScale({place.scale, place.scale, place.scale});
    engine::Vector3 at = camera->WorldToScreenPoint(place.position);
    engine::Vector3 position = place.position;
    if (at.z > 0) {
      at.x = beside ? column + room / 2 : column / 2;
      position.x = camera->ScreenToWorldPoint(at).x;
    }
    transform().setPosition(position);
  }
};

engine::Transform& BuildPedestal() {
  GameObject& pedestal = GameObject::Create("TitlePedestal");
  pedestal.transform().setPosition(kInColumn.position);
  pedestal.transform().setEulerAngles({0, kPedestalFacing, 0});
  pedestal.transform().setLocalScale({kInColumn.scale, kInColumn.scale, kInColumn.scale});
  pedestal.AddComponent<TitleOnly>();
  pedestal.AddComponent<PedestalBesideScreens>();
  auto& base = GameObject::Create("Base", &pedestal.transform()).AddComponent<engine::MeshRenderer>();
  base.mesh = engine::Mesh::Make(engine::Mesh::Shape::Cylinder, {1.4f, 0.12f, 1.4f}, {0, 0.12f, 0});
  base.materials.push_back(std::make_shared<engine::Material>("Pedestal", Color::FromBytes(90, 120, 170)));
  base.materials.push_back(std::make_shared<engine::Material>("PedestalSide", Color::FromBytes(60, 80, 120)));
  GameObject& viewer = GameObject::Create("TitleSkinViewer", &pedestal.transform());
  viewer.transform().setLocalPosition({0, 0.24f, 0});
  return viewer.transform();
}

}  // namespace

void RegisterCharacters() { RegisterCharacterTemplates(); }

void BuildSkins(PlayerStateController* playerControl, HoldBigBallActor* player, HoltPlayManager* match) {
  engine::SceneBuild build;
  auto& skins = GameObject::Create("AminalSkinManager").AddComponent<AminalSkinManager>();
  skins.PlayerState = playerControl;
  for (const CharacterInfo& info : CharacterList()) skins.skinTemplates.push_back(CharacterTemplate(info.name));
  skins.Colors = Palette();
  skins.TitleSkinViewer = &BuildPedestal();

  if (player) {
    GameObject& crown = CrownTemplate().Instantiate(&player->transform());
    crown.transform().setLocalPosition({0, kCrownHeight, 0});
    crown.AddComponent<AniCrownShake>();
  }
  if (match) {
    match->GiveRandomSkin = [](HoldBigBallActor& rival) {
      AminalSkinManager* manager = AminalSkinManager::Instance();
      if (SkinModel* model = manager ? manager->GetRandomSkin().get() : nullptr) model->RegisterController(rival);
    };
  }
}

}  // namespace content

#include "content/SkinContent.h"

#include <memory>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/player/PlayerStateController.h"
#include "content/Characters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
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

// Where the title camera sees it: in front of the player's fighter (which shows the camera its
// back) and a little to the right, turned three quarters toward the camera so the face shows.
constexpr engine::Vector3 kPedestalPosition{0.66f, 0.3f, -3.2f};
constexpr float kPedestalFacing = 200.0f;
// Over the head of the tallest character.
constexpr float kCrownHeight = 1.62f;

// Shows its object on the title and the skin screen only: the pedestal stands where the field
// is, in the way of play.
class TitleOnly : public engine::Component {
 protected:
  void Start() override {
    using GSC = GameStateController;
    for (GSC::State* state : {&GSC::Title, &GSC::SkinUI}) {
      state->OnStart().Subscribe(*this, [this] { gameObject().SetActive(true); });
    }
    GSC::Matching.OnStart().Subscribe(*this, [this] { gameObject().SetActive(false); });
  }
};

engine::Transform& BuildPedestal() {
  GameObject& pedestal = GameObject::Create("TitlePedestal");
  pedestal.transform().setPosition(kPedestalPosition);
  pedestal.transform().setEulerAngles({0, kPedestalFacing, 0});
  pedestal.AddComponent<TitleOnly>();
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
      if (SkinModel* model = manager ? manager->GetRandomSkin() : nullptr) model->RegisterController(rival);
    };
  }
}

}  // namespace content

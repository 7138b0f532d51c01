#include "content/PlayerContent.h"

#include <memory>

#include "combat/fighter/BaseShootActor.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "combat/player/NewbieDirHelper.h"
#include "combat/input/NewbieIntroduceMove.h"
#include "combat/input/NewbieSwipeCtrl.h"
#include "combat/input/NewbieSwipeCtrlView.h"
#include "combat/camera/PlayCamState.h"
#include "combat/player/PlayerStateController.h"
#include "combat/camera/RigCamTarget.h"
#include "combat/input/SnowInputDirector.h"
#include "engine/platform/Motion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "progress/SnowScoreMan.h"
#include "services/GameSounds.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector3;

namespace {

Vector3 V(const float (&v)[3]) { return {v[0], v[1], v[2]}; }

RectTransform& Element(const char* name, engine::Transform* parent, engine::Vector2 size) {
  GameObject& go = GameObject::Create(name, parent);
  auto& rect = go.AddComponent<RectTransform>();
  rect.sizeDelta = size;
  return rect;
}

}  // namespace

void BuildPlayerControl(engine::Camera* mainCamera) {
  engine::Scene* scene = engine::Scene::Active();
  HoltPlayManager* match = scene ? scene->FindObjectOfType<HoltPlayManager>(true) : nullptr;
  HoldBigBallActor* player = match ? match->Player() : nullptr;
  if (!player) return;
  EquipPlayer(*player);
  if (mainCamera) {
    BuildPlayCamera(*mainCamera, *player);
    // Keys, stick and drag steer as the player sees the field.
    player->GetComponent<NewbieSwipeCtrl>()->view = &mainCamera->transform();
  }
  BuildPlayerScreen(*player->GetComponent<NewbieSwipeCtrl>());
}

PlayerStateController& EquipPlayer(HoldBigBallActor& player) {
  GameObject& root = player.gameObject();
  auto& swipe = root.AddComponent<NewbieSwipeCtrl>();
  player.input = &swipe;
  root.AddComponent<BaseShootActor>();

  // A flat sector on the ground ahead of the feet that turns with the stick.
  GameObject& marker = GameObject::Create("SnowInputDirector", &root.transform());
  marker.transform().setLocalPosition({0, 0.03f, 0});
  auto& renderer = marker.AddComponent<engine::MeshRenderer>();
  renderer.mesh = engine::Mesh::Wedge(0.8f, 1.5f, -14, 28, 0.03f);
  renderer.materials = {std::make_shared<engine::Material>("InputMarker", Color(0.35f, 0.8f, 1.0f, 0.8f))};
  renderer.castShadows = false;
  auto& director = marker.AddComponent<SnowInputDirector>();
  director.input = &swipe;
  root.AddComponent<HitFlash>();
  root.AddComponent<HiddenUntilCountDown>();

  auto& control = root.AddComponent<PlayerStateController>();
  control.PlayerRank = [] {
    SnowScoreMan* score = SnowScoreMan::Instance();
    return score ? score->Rank() : 0;
  };
  return control;
}

PlayCamState& BuildPlayCamera(engine::Camera& camera, HoldBigBallActor& player) {
  auto& rig = camera.gameObject().AddComponent<RigCamTarget>();
  rig.ratioBySize = play_camera::kRatioBySize;
  rig.minFollowHeight = play_camera::kMinFollowHeight;
  rig.maxFollowHeight = play_camera::kMaxFollowHeight;
  rig.maxFollowRadius = play_camera::kMaxFollowRadius;
  rig.view = &camera;
  // The field's sounds are heard from what the camera follows.
  GameSounds::Listener = [rig = engine::Ref<RigCamTarget>(&rig)]() -> engine::Vector3 {
    if (!rig) return {};
    return rig->Target ? rig->Target->transform().position() : rig->transform().position();
  };
  rig.maxBackOff = play_camera::kMaxBackOff;
  rig.viewMargin = play_camera::kViewMargin;
  rig.viewMarginAbove = play_camera::kViewMarginAbove;
  auto& cams = GameObject::Create("PlayCamState").AddComponent<PlayCamState>();
  cams.Player = &player;
  cams.camera = &camera;
  cams.cameraRig = &rig;
  cams.InTitleSetting = {V(play_camera::kTitlePosition), V(play_camera::kTitleRotation), play_camera::kTitleFieldOfView};
  cams.InGameSetting = {V(play_camera::kGamePosition), V(play_camera::kGameRotation), play_camera::kGameFieldOfView};
  // The kill camera follows a defeat: any place but the first.
  cams.PlayerOrder = [] {
    SnowScoreMan* score = SnowScoreMan::Instance();
    return score ? score->playerOrder : 0;
  };
  return cams;
}

GameObject& BuildPlayerScreen(NewbieSwipeCtrl& input) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  GameObject& root = GameObject::Create("PlayerScreen");

  // The stick's arrow, low in the middle where the thumb rests.
  RectTransform& rig = Element("ArrawRig", &root.transform(), {w * 0.3f, w * 0.06f});
  rig.setAnchoredPosition({w * 0.5f, h * 0.16f});
  RectTransform& arrow = Element("Arraw", &rig.transform(), {w * 0.08f, w * 0.08f});
  auto& view = rig.gameObject().AddComponent<NewbieSwipeCtrlView>();
  view.input = &input;
  view.arrawRig = &rig;
  view.arraw = &arrow;

  RectTransform& tutorial = Element("NewbieIntroduce", &root.transform(), {0, 0});
  tutorial.setAnchoredPosition({w * 0.5f, h * 0.3f});
  RectTransform& finger = Element("Finger", &tutorial.transform(), {w * 0.12f, w * 0.12f});
  tutorial.gameObject().AddComponent<NewbieIntroduceMove>().Finger = &finger;
  tutorial.gameObject().SetActive(false);
  return root;
}

void HitFlash::Start() {
  if (auto* fighter = GetComponent<HoldBigBallActor>())
    fighter->OnJumping.Subscribe(*this, [this](engine::Vector3) { Begin(); });
}

void HitFlash::Begin() {
  if (Flashing()) {
    start_ = engine::Time::time();  // a second hit in the flash starts it again
    return;
  }
  for (auto* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
    if (renderer->GetComponent<SnowInputDirector>()) continue;
    for (const engine::MaterialPtr& material : renderer->materials) {
      if (material) saved_.emplace_back(material, material->color());
    }
  }
  start_ = engine::Time::time();
}

void HitFlash::Update() {
  if (!Flashing()) return;
  const double t = engine::Time::time() - start_;
  if (t >= 3 * kPulseSeconds) {
    Restore();
    return;
  }
  // Lit, dark, lit again; with reduced motion one pulse only, so that nothing blinks.
  const int pulse = static_cast<int>(t / kPulseSeconds);
  if (engine::Motion::reduced() && pulse >= 1) {
    Restore();
    return;
  }
  const bool lit = pulse != 1;
  for (auto& [material, color] : saved_) {
    material->setColor(lit ? engine::Color{kFlashColor.r, kFlashColor.g, kFlashColor.b, color.a} : color);
  }
}

void HitFlash::Restore() {
  for (auto& [material, color] : saved_) material->setColor(color);
  saved_.clear();
}

void HitFlash::OnDestroy() { Restore(); }

engine::Prefab RivalPointerTemplate() {
  return engine::Prefab("NewbieDirHelper", [](GameObject& root) {
    root.AddComponent<RectTransform>().sizeDelta = {160, 90};
    RectTransform& label = Element("NameText", &root.transform(), {160, 90});
    auto& text = label.gameObject().AddComponent<engine::Text>();
    auto& pointer = root.AddComponent<NewbieDirHelper>();
    pointer.nameText = &text;
    // Out of sight until the first placing.
    root.transform().setPosition(NewbieDirHelper::kGonePosition);
  });
}

void HiddenUntilCountDown::Awake() {
  GameStateController::Title.OnStart().Subscribe(*this, [this] {
    hidden_ = true;
    children_.clear();
  });
  GameStateController::CountDown.OnStart().Subscribe(*this, [this] { Show(); });
}

// A model can be put on at any moment before the countdown; it comes as a new child of the
// fighter (the skin model's RegisterController), so the fighter's renderers are looked through
// again only when its children changed, not every frame.
void HiddenUntilCountDown::LateUpdate() {
  if (!hidden_) return;
  const engine::Transform& root = transform();
  bool same = static_cast<int>(children_.size()) == root.childCount();
  for (int i = 0; same && i < root.childCount(); ++i)
    same = children_[static_cast<std::size_t>(i)].get() == &root.GetChild(i);
  if (same) return;
  children_.clear();
  for (int i = 0; i < root.childCount(); ++i) children_.emplace_back(&root.GetChild(i));
  for (engine::MeshRenderer* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (!renderer->enabled()) continue;
    renderer->setEnabled(false);
    hid_.emplace_back(renderer);
  }
}

void HiddenUntilCountDown::Show() {
  hidden_ = false;
  for (const engine::Ref<engine::MeshRenderer>& renderer : hid_) {
    if (renderer) renderer->setEnabled(true);
  }
  hid_.clear();
}

}  // namespace content

#include "ucenter/AminalSkinManager.h"

#include <algorithm>

#include "base/datastore/KVDataStore.h"
#include "combat/player/PlayerStateController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "match/GameStateController.h"
#include "ucenter/SkinManager.h"
#include "ucenter/SkinModel.h"
#include "ucenter/SnowSkinData.h"

using QelBase::UCenter::SkinManager;

SkinModel* AminalSkinManager::Make(const engine::Prefab& prefab) {
  if (!prefab) return nullptr;
  engine::GameObject& object = prefab.Instantiate();
  auto* model = object.GetComponent<SkinModel>();
  if (!model) {
    engine::Log::Warning("the character template " + prefab.name() + " has no skin model; it is not worn");
    engine::Destroy(object);
    return nullptr;
  }
  model->origin = prefab;
  return model;
}

void AminalSkinManager::Start() {
  GameStateController::Matching.OnStart().Subscribe(*this, [this] { dealt_.clear(); });
  engine::Ref<SkinModel> model = GetSelectedSkin();
  if (!model) {
    engine::Log::Warning("no character model in the skin catalogue; the player wears none");
    return;
  }
  ChangeSkin(*model, GetSelectedColor(model->GetColor()));
}

QelBase::DataStore::KVDataStore& AminalSkinManager::Store() {
  if (!kvs) kvs = QelBase::DataStore::KVDataStore::Get(StoreName);
  return *kvs;
}

engine::Ref<SkinModel> AminalSkinManager::GetSelectedSkin() {
  SkinManager* skins = SkinManager::Instance();
  const engine::Prefab* prefab = nullptr;
  if (auto* selected = skins->GetSelectedSkin(CharacterPart)) {
    if (auto* data = dynamic_cast<SnowSkinData*>(selected->Obj.get())) prefab = data->ModelTemplate();
  }
  if (!prefab) {
    auto* group = skins->GetSkinGroup(CharacterPart);
    if (group && !group->Skins.empty()) {
      if (auto* data = dynamic_cast<SnowSkinData*>(group->Skins.front()->Obj.get())) prefab = data->ModelTemplate();
    }
  }
  return prefab ? Make(*prefab) : nullptr;
}

engine::Color AminalSkinManager::GetSelectedColor(engine::Color defColor) {
  if (!Store().HasKey(SelectedColorKey)) return defColor;
  return Store().Get<engine::Color>(SelectedColorKey);
}

bool AminalSkinManager::HasSelectedColor() { return Store().HasKey(SelectedColorKey); }

bool AminalSkinManager::Wear(std::string_view fullName, std::optional<engine::Color> color) {
  SkinManager* skins = SkinManager::Instance();
  auto* group = skins ? skins->GetSkinGroup(CharacterPart) : nullptr;
  if (!group) return false;
  for (const auto& skin : group->Skins) {
    if (!skin || skin->FullName != fullName) continue;
    auto* data = dynamic_cast<SnowSkinData*>(skin->Obj.get());
    const engine::Prefab* prefab = data ? data->ModelTemplate() : nullptr;
    SkinModel* model = prefab ? Make(*prefab) : nullptr;
    if (!model) return false;
    ChangeSkin(*model, color.value_or(model->GetColor()));
    return true;
  }
  return false;
}

void AminalSkinManager::Dress(SkinModel& model, engine::Color color) {
  if (model.bodyMaterials.empty() || !model.bodyMaterials.front()) return;
  const engine::Color own = model.OwnBodyColor();
  model.TintBody(color == model.GetColor() ? own : engine::Color::Lerp(own, color, kTintShare));
}

void AminalSkinManager::ChangeSkin(SkinModel& model, engine::Color color) {
  // The colour picked on the skin screen shows on the player's fighter, as a rival's shows on
  // its own.
  Dress(model, color);
  playerTemplate_ = model.origin.name();
  if (PlayerStateController* player = PlayerState.get()) player->ChangeSkin(model);
  StartCoroutine(SkinChangeAnimation(model));
}

void AminalSkinManager::SelectSkin(QelBase::UCenter::Skin* skin, engine::Color color) {
  SkinManager::Instance()->SelectSkin(skin);
  Store().Set(SelectedColorKey, color);
  Store().Save();
}

engine::Ref<SkinModel> AminalSkinManager::GetSkin(int skinIndex, int colorIndex) {
  if (skinIndex < 0 || skinIndex >= static_cast<int>(skinTemplates.size())) return nullptr;
  SkinModel* model = Make(skinTemplates[static_cast<std::size_t>(skinIndex)]);
  if (!model) return nullptr;
  const engine::Color color = Colors.empty() ? model->GetColor() : GetColorByIndex(colorIndex);
  model->SetColor(color);
  // Half the character's own body colour stays, so that a tinted fox still reads as a fox.
  if (!Colors.empty()) Dress(*model, color);
  return model;
}

engine::Ref<SkinModel> AminalSkinManager::GetRandomSkin() {
  const int count = static_cast<int>(skinTemplates.size());
  if (count == 0) return nullptr;
  std::vector<int> fresh;
  for (int i = 0; i < count; ++i) {
    const bool worn = skinTemplates[static_cast<std::size_t>(i)].name() == playerTemplate_;
    if (!worn && std::find(dealt_.begin(), dealt_.end(), i) == dealt_.end()) fresh.push_back(i);
  }
  int skin;
  if (fresh.empty()) {
    skin = engine::Random::Range(0, count);
  } else {
    skin = fresh[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(fresh.size())))];
  }
  dealt_.push_back(skin);
  const int color = Colors.empty() ? 0 : engine::Random::Range(0, static_cast<int>(Colors.size()));
  lastDealt_ = {skin, color};
  return GetSkin(skin, color);
}

engine::Color AminalSkinManager::GetColorByIndex(int idx) const {
  if (Colors.empty()) return engine::Color(0, 0, 0, 1);
  const int n = static_cast<int>(Colors.size());
  return Colors[static_cast<std::size_t>(((idx % n) + n) % n)];
}

engine::Routine AminalSkinManager::SkinChangeAnimation(SkinModel& model) {
  engine::Transform* pedestal = TitleSkinViewer.get();
  if (!pedestal) co_return;
  // A change made while an earlier one still plays takes over from it: the earlier one places
  // nothing, and the pedestal ends up with the latest copy alone.
  const int serial = ++pedestalChanges_;
  engine::Prefab origin = model.origin;
  const std::optional<engine::Color> body =
      model.bodyMaterials.empty() || !model.bodyMaterials.front() ? std::nullopt
                                                                   : std::optional(model.bodyMaterials.front()->color());
  if (pedestal->childCount() > 0) {
    engine::Tween::Scale(*pedestal, 0.0f, kShrinkSeconds).SetEase(engine::Ease::InCubic);
    co_await engine::Wait::Seconds(kShrinkSeconds);
  } else {
    co_await engine::Wait::Seconds(kShrinkSeconds);
  }
  if (serial != pedestalChanges_ || !TitleSkinViewer) co_return;
  for (int i = 0; i < pedestal->childCount(); ++i) engine::Destroy(pedestal->GetChild(i).gameObject());
  // The copy on show is for looking at: it wears no trails and follows no fighter.
  if (origin) {
    engine::GameObject& copy = origin.Instantiate(pedestal);
    if (auto* shown = copy.GetComponent<SkinModel>()) {
      shown->origin = origin;
      if (body) shown->TintBody(*body);
    }
  }
  engine::Tween::ScaleY(*pedestal, 1.0f, kGrowYSeconds).SetEase(engine::Ease::OutElastic);
  engine::Tween::ScaleX(*pedestal, 1.0f, kGrowXZSeconds).SetEase(engine::Ease::OutQuint);
  engine::Tween::ScaleZ(*pedestal, 1.0f, kGrowXZSeconds).SetEase(engine::Ease::OutQuint);
  co_await engine::Wait::Seconds(kSettleSeconds);
}

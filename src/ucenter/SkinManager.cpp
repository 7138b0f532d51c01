#include "ucenter/SkinManager.h"


#include "base/datastore/BaseIOHelper.h"
#include "engine/core/Log.h"
#include "ucenter/AchievementManager.h"
#include "ucenter/AchievementSystem.h"
#include "ucenter/SnowSkinChanger.h"
#include "ucenter/SnowSkinData.h"
#include "engine/core/GameObject.h"

namespace QelBase::UCenter {

using Prefs = BaseIOHelper::Prefs;

void Skin::SetFullName(const std::string& part) {
  Part = part;
  Name = Obj ? Obj->name() : "NULL";
  FullName = Part + "/" + Name;
}

std::string Skin::GetPart(std::string_view fullName) { return std::string(fullName.substr(0, fullName.find('/'))); }

int SkinGroup::AvailableCount() const {
  int count = 0;
  for (const auto& skin : Skins) count += skin->IsAvailable() ? 1 : 0;
  return count;
}

bool SkinGroup::ContainsNew() const {
  for (const auto& skin : Skins) {
    if (skin->IsNew()) return true;
  }
  return false;
}

std::string SkinGroup::GetAvailableRatioText() const {
  if (Skins.empty()) return "";
  return std::to_string(AvailableCount()) + "/" + std::to_string(Skins.size());
}

float SkinGroup::GetAvailableRatio() const {
  if (Skins.empty()) return 0.0f;
  return static_cast<float>(AvailableCount()) / static_cast<float>(Skins.size());
}

namespace {

std::shared_ptr<engine::ScriptableObject> ReadObject(const nlohmann::ordered_json& obj) {
  if (obj.is_string()) {
    auto plain = std::make_shared<engine::ScriptableObject>();
    plain->setName(obj.get<std::string>());
    return plain;
  }
  if (!obj.is_object()) return nullptr;
  const std::string name = obj.value("name", std::string());
  if (obj.value("class", std::string()) == "SnowSkinData") {
    auto skin = std::make_shared<SnowSkinData>();
    skin->setName(name);
    skin->modelTemplate = obj.value("modelTemplate", name);
    skin->CanChangeColor = obj.value("CanChangeColor", false);
    return skin;
  }
  auto plain = std::make_shared<engine::ScriptableObject>();
  plain->setName(name);
  return plain;
}

}  // namespace

void SkinManager::ReadSettings(const nlohmann::ordered_json& json) {
  auto groups = json.find("skinGroups");
  if (groups == json.end() || !groups->is_array()) return;
  for (const auto& entry : *groups) {
    if (!entry.is_object()) continue;
    auto group = std::make_shared<SkinGroup>();
    group->Part = entry.value("Part", std::string());
    auto skins = entry.find("Skins");
    if (skins != entry.end() && skins->is_array()) {
      for (const auto& item : *skins) {
        if (!item.is_object()) continue;
        auto skin = std::make_shared<Skin>();
        if (auto obj = item.find("Obj"); obj != item.end()) skin->Obj = ReadObject(*obj);
        if (auto achievement = item.find("Achievement"); achievement != item.end() && achievement->is_object()) {
          const std::string kind = achievement->value("class", std::string());
          if (kind == "UAchieveWrapper") {
            skin->Achievement = std::make_shared<UAchieveWrapper>();
          } else {
            engine::Log::Warning(GetResourcesPath() + ": skin achievement class " + kind +
                                 " is not known; the skin counts as a default skin");
          }
        }
        skin->Thumbnail = item.value("Thumbnail", std::string());
        group->Skins.push_back(std::move(skin));
      }
    }
    skinGroups.push_back(std::move(group));
  }
}

void SkinManager::Init() {
  if (IsInitialized()) return;
  SetIsInitialized(true);
  InitAchievements();
  InitSkins();
  LoadData();
}

void SkinManager::InitAchievements() { AchievementManager::Instance()->Init(); }

void SkinManager::InitSkins() {
  for (const auto& group : skinGroups) {
    bool first = true;
    for (const auto& skin : group->Skins) {
      skin->SetFullName(group->Part);
      skin->IsSelected = skin->IsUsed = first;
      first = false;
    }
  }
}

void SkinManager::SetSkinGroups(std::vector<std::shared_ptr<SkinGroup>> groups) {
  skinGroups = std::move(groups);
  InitSkins();
}

SkinGroup* SkinManager::GetSkinGroup(std::string_view part) const {
  for (const auto& group : skinGroups) {
    if (group->Part == part) return group.get();
  }
  return nullptr;
}

bool SkinManager::ContainsNew() const {
  for (const auto& group : skinGroups) {
    if (group->ContainsNew()) return true;
  }
  return false;
}

SkinGroup* SkinManager::GroupOf(Skin& skin) const {
  for (const auto& group : skinGroups) {
    for (const auto& s : group->Skins) {
      if (s.get() == &skin) return group.get();
    }
  }
  return nullptr;
}

bool SkinManager::SelectSkin(Skin* skin) {
  if (!skin || !skin->IsAvailable()) return false;
  const bool wasSelected = skin->IsSelected;
  if (SkinGroup* group = GroupOf(*skin)) {
    for (const auto& other : group->Skins) other->IsSelected = false;
  }
  skin->IsSelected = true;
  skin->IsUsed = true;
  if (!wasSelected) onChangeSkin.Invoke(*skin);
  SaveData();
  return true;
}

Skin* SkinManager::GetSelectedSkin(std::string_view part) const {
  SkinGroup* group = GetSkinGroup(part);
  if (!group) return nullptr;
  for (const auto& skin : group->Skins) {
    if (skin->IsSelected && skin->IsAvailable()) return skin.get();
  }
  for (const auto& skin : group->Skins) {
    if (skin->IsDefault()) return skin.get();
  }
  return nullptr;
}

std::vector<Skin*> SkinManager::GetSkinsWithAchievement(const UserAchieveBase* achievement) const {
  std::vector<Skin*> found;
  for (const auto& group : skinGroups) {
    for (const auto& skin : group->Skins) {
      if (skin->Achievement && skin->Achievement.get() == achievement) found.push_back(skin.get());
    }
  }
  return found;
}

void SkinManager::TryConnectAchievementAndSkin(Skin* skin, std::shared_ptr<AchievementSystem::AchieveUnit> achievement) {
  if (!skin) return;
  auto* wrapper = dynamic_cast<UAchieveWrapper*>(skin->Achievement.get());
  if (!wrapper) return;
  wrapper->NewAchievement = std::move(achievement);
}

Skin* SkinManager::FindSkin(std::string_view fullName) const {
  SkinGroup* group = GetSkinGroup(Skin::GetPart(fullName));
  if (!group) return nullptr;
  for (const auto& skin : group->Skins) {
    if (skin->FullName == fullName) return skin.get();
  }
  return nullptr;
}

void SkinManager::SaveData() {
  data.Selected.clear();
  data.Used.clear();
  for (const auto& group : skinGroups) {
    for (const auto& skin : group->Skins) {
      if (skin->IsSelected) data.Selected.push_back(skin->FullName);
      if (skin->IsUsed) data.Used.push_back(skin->FullName);
    }
  }
  Prefs::SaveEncryptedObject(SkinDataKey, data);
}

void SkinManager::LoadData() {
  // A record that cannot be read has been logged by the preferences; it stays stored until the
  // player selects a skin, and the first skin of each part holds meanwhile.
  auto loaded = Prefs::LoadEncryptedObject<SnowSkinData>(SkinDataKey);
  if (!loaded || (loaded->Selected.empty() && loaded->Used.empty())) {
    data = SnowSkinData{};
    return;
  }
  data = std::move(*loaded);
  for (const std::string& name : data.Selected) {
    SkinGroup* group = GetSkinGroup(Skin::GetPart(name));
    if (!group) continue;
    for (const auto& skin : group->Skins) skin->IsSelected = skin->FullName == name;
  }
  for (const std::string& name : data.Used) {
    if (Skin* skin = FindSkin(name)) skin->IsUsed = true;
  }
}

void SkinManager::ResetData() {
  Prefs::DeleteEncryptedKey(SkinDataKey);
  Prefs::Save();
  data = SnowSkinData{};
}

SnowSkinChanger* SkinManager::GetSelector() {
  if (selector) return selector.get();
  if (!selectorTemplate) return nullptr;
  engine::GameObject& made = selectorTemplate.Instantiate();
  selector = made.GetComponentInChildren<SnowSkinChanger>(true);
  if (!selector) {
    engine::Log::Warning("the skin chooser's template has no SnowSkinChanger; no chooser is shown");
    engine::Destroy(made);
  }
  return selector.get();
}

void SkinManager::ShowSelector() {
  if (SnowSkinChanger* panel = GetSelector()) panel->Show();
}

void SkinManager::HideSelector() {
  if (SnowSkinChanger* panel = GetSelector()) panel->Hide();
}

}  // namespace QelBase::UCenter

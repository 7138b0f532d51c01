#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/IniSetting.h"
#include "base/datastore/RecordJson.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/ScriptableObject.h"
#include "engine/rx/Event.h"
#include "ucenter/UserAchieveBase.h"

namespace QelBase::UCenter {

namespace AchievementSystem {
class AchieveUnit;
}
class SnowSkinChanger;

// One skin of a part: always available when it has no achievement, else once that is unlocked.
class Skin {
 public:
  std::string FullName;
  std::string Name;
  std::string Part;
  bool IsSelected = false;
  bool IsUsed = false;
  std::shared_ptr<UserAchieveBase> Achievement;  // none for a default skin
  std::shared_ptr<engine::ScriptableObject> Obj;
  std::string Thumbnail;

  // Part, the object's name ("NULL" without one) and "<part>/<name>".
  void SetFullName(const std::string& part);
  // The text before the first "/".
  static std::string GetPart(std::string_view fullName);
  bool IsDefault() const { return !Achievement; }
  bool IsAvailable() const { return IsDefault() || Achievement->IsUnlocked(); }
  bool IsNew() const { return IsAvailable() && !IsUsed; }
  std::string GetAchievementText() const { return IsDefault() ? std::string() : Achievement->GetDescription(); }
};

class SkinGroup {
 public:
  std::string Part;
  std::vector<std::shared_ptr<Skin>> Skins;

  bool ContainsNew() const;
  // "available/all"; the empty text and 0 for an empty group.
  std::string GetAvailableRatioText() const;
  float GetAvailableRatio() const;
  int AvailableCount() const;
};

// The skins by part, which one of each part is selected and which ones the player has worn. The
// catalogue is "Settings/SkinManager"; the selection is the enciphered preference "SkinDataKey".
class SkinManager : public IniSetting<SkinManager> {
 public:
  static constexpr const char* SkinDataKey = "SkinDataKey";

  // The persisted selection, by full names in catalogue order.
  struct SnowSkinData {
    std::vector<std::string> Selected;
    std::vector<std::string> Used;
    static constexpr auto SerializedFields() {
      return std::tuple{DataStore::Field("Selected", &SnowSkinData::Selected), DataStore::Field("Used", &SnowSkinData::Used)};
    }
  };

  // Raised when a different skin becomes selected.
  engine::Event<Skin&> onChangeSkin;
  std::vector<std::shared_ptr<SkinGroup>> skinGroups;
  SnowSkinData data;
  // The chooser panel's template (scene content) and the panel, made from it on first use.
  engine::Prefab selectorTemplate;
  engine::Ref<SnowSkinChanger> selector;

  // Reads "skinGroups": [{"Part": "Character", "Skins": [{"Obj": {...}, "Achievement": ...}]}].
  // "Obj" is {"class": "SnowSkinData", "name": ..., "modelTemplate": ..., "CanChangeColor": ...}
  // or just a name; "Achievement" is absent for a default skin, or {"class": "UAchieveWrapper"}.
  void ReadSettings(const nlohmann::ordered_json& json);

  void Init() override;
  std::vector<std::shared_ptr<SkinGroup>> GetSkinGroups() const { return skinGroups; }
  // Replaces the catalogue; the stored selection is not applied again.
  void SetSkinGroups(std::vector<std::shared_ptr<SkinGroup>> groups);
  SkinGroup* GetSkinGroup(std::string_view part) const;
  bool ContainsNew() const;
  // False, with nothing changed, for no skin or one that is not available.
  bool SelectSkin(Skin* skin);
  // The selected skin when it is available, else the group's first default skin.
  Skin* GetSelectedSkin(std::string_view part) const;
  std::vector<Skin*> GetSkinsWithAchievement(const UserAchieveBase* achievement) const;
  void TryConnectAchievementAndSkin(Skin* skin, std::shared_ptr<AchievementSystem::AchieveUnit> achievement);

  // Make the chooser panel when there is none yet, then show or hide it. GetSelector makes it
  // too; null without a template that carries a SnowSkinChanger.
  void ShowSelector();
  void HideSelector();
  SnowSkinChanger* GetSelector();

  void LoadData();
  void SaveData();
  void ResetData();

 private:
  void InitAchievements();
  void InitSkins();
  SkinGroup* GroupOf(Skin& skin) const;
  Skin* FindSkin(std::string_view fullName) const;
};

}  // namespace QelBase::UCenter

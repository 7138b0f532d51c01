#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "base/SingletonDefine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class Button;
class GameObject;
class Transform;
class UiModelView;
}  // namespace engine
namespace QelBase::UCenter {
class Skin;
class SkinGroup;
namespace AchievementSystem {
class AchieveUnit;
}
}  // namespace QelBase::UCenter
class GUISnapScroll;
class PhysiqueAchieve;
class SkinModel;
class SnowSkinData;

// The skin screen: one page per character skin in a snapping scroll view, each showing the
// character's model; a locked one stands back in shadow with the progress of the achievement
// that unlocks it, an unlocked one can be chosen. A row of colour buttons picks the colour
// stored with the choice. The title asks it whether some skin is new; the achievement popup
// asks it for the page of an achievement's skin.
class GUISkin : public QelBase::SingletonDefine<GUISkin> {
 public:
  using AchieveUnit = QelBase::UCenter::AchievementSystem::AchieveUnit;

  // A page. Its objects (the model copy, the marker, the view) are made when the screen is
  // first shown; until then they are null.
  struct SkinUIData {
    std::shared_ptr<AchieveUnit> achievement;  // none for a default skin
    engine::Ref<SkinModel> skinUiInstance;
    std::shared_ptr<QelBase::UCenter::Skin> skin;
    std::shared_ptr<SnowSkinData> skinData;
    engine::Ref<engine::GameObject> newSkinIcon;
    // Where the page shows its model (the page button's model view).
    engine::Ref<engine::UiModelView> view;

    bool IsLocked() const;
  };

  // Where the model of a page stands (world units from its place; a locked one further back)
  // and how it looks there: the screens draw models flat, so standing back shows as a smaller,
  // shaded model.
  static constexpr engine::Vector3 kUnlockedPlace{0, 0, -0.5f};
  static constexpr engine::Vector3 kLockedPlace{0, 0, 2};
  static constexpr engine::Color kLockedTint{0.16f, 0.2f, 0.32f, 1};
  static constexpr float kLockedSizeShare = 0.78f;
  static constexpr float kModelScale = 1.08f;
  static constexpr float kOpenSeconds = 0.3f;
  // The child of a colour button shown while its colour is the one picked.
  static constexpr const char* kColorMarkName = "Picked";

  engine::Ref<GUISnapScroll> scrollSnap;
  engine::Ref<engine::Transform> wrap;
  engine::Ref<engine::Transform> SkinSelectorBase;
  engine::Prefab pageTemplate;  // a page button; its first child is the new marker
  engine::Ref<engine::Transform> ColorSelectorBase;
  engine::Prefab colorButtonTemplate;  // carries a GUIBtnEffect on its root, and a child kColorMarkName
  engine::Ref<PhysiqueAchieve> achievementGauge;
  engine::Ref<engine::Button> SelectSkinButton;
  QelBase::UCenter::SkinGroup* CharacterSkinGroup = nullptr;
  std::vector<SkinUIData> skinDataList;
  engine::Color selectedColor{0, 0, 0, 1};
  int currentIndex = 0;
  // What the screen shows and hides (the body under the canvas, `wrap` included).
  engine::Ref<engine::GameObject> screen;
  // Where the pages' model copies stand in the world (the UI layer, out of the 3D pass): page i
  // at this place plus i times `modelSpacing` along x.
  engine::Vector3 modelPlace{0, -700, 0};
  float modelSpacing = 10;
  // Screen pixels per world unit of an unlocked page's model.
  float modelPixelsPerUnit = 330;

  bool HasUnusedSkin() const { return hasUnusedSkin_; }

  void UpdateSkinUIFromStatus();
  void ChangeColor(engine::Color color);
  void OpenUI();
  void CloseUI();
  void OnClickCancelButton();
  void OnClickSelectSekinButton();
  // Pages by one, as the arrow buttons and keys do.
  void PageBy(int step);
  const SkinUIData* GetSkinFromAchievement(const AchieveUnit& achievement) const;
  bool IsOpen() const { return open_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // The pages' list: a skin with a model each, in the catalogue's order.
  void ListPages();
  // Their objects, once.
  void BuildPages();
  void OnSettled(int index);
  void ShowPageLook(SkinUIData& page);

  bool hasUnusedSkin_ = false;
  bool pagesBuilt_ = false;
  bool open_ = false;
  int openSerial_ = 0;
  std::vector<engine::Ref<engine::GameObject>> modelAnchors_;
  // Each colour button's mark (its first child), shown on the colour picked since the last settle.
  std::vector<std::pair<engine::Color, engine::Ref<engine::GameObject>>> colorMarks_;
};

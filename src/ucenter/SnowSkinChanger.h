#pragma once

#include <memory>
#include <vector>

#include "base/SingletonDefine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Selectable.h"

namespace engine {
class GameObject;
class Image;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace QelBase::UCenter {

class Physique;
class Skin;
class SkinGroup;
class SnowSkinChoosePopup;
class SnowSkinItem;
class SnowSkinItemGroup;

// A button whose new tints can be shown at once, without its fade.
class SnowSkinButton : public engine::Button {
 public:
  void ShowTintNow() { DoStateTransition(currentSelectionState(), true); }
};

// The generic skin chooser: a tab per skin part, the skins of the chosen part as buttons with
// their pictures, how many of the part are available, and a popup that says how to get a
// locked one. Made by the skin catalogue on first use.
class SnowSkinChanger : public SingletonDefine<SnowSkinChanger> {
 public:
  engine::Ref<engine::Transform> skinGroupsContent;
  engine::Prefab skinGroupTemplate;  // carries a SnowSkinItemGroup
  engine::Color selectedColor{0, 1, 0, 1};
  engine::Color unselectedColor{1, 1, 1, 1};
  engine::Ref<engine::Transform> skinsContent;
  engine::Prefab skinTemplate;  // carries a SnowSkinItem
  engine::Color availableColor{1, 1, 1, 1};
  engine::Color unavailableColor{0, 0, 0, 1};
  engine::Ref<engine::ScrollRect> scroll;
  engine::Ref<Physique> skinsGauge;
  engine::Ref<SnowSkinChoosePopup> dialog;
  engine::Ref<engine::Text> achievementText;
  int dragThreshold = 15;
  std::vector<std::shared_ptr<SkinGroup>> skinGroups;
  std::shared_ptr<SkinGroup> currentSkinGroup;
  std::vector<engine::Ref<SnowSkinItemGroup>> skinGroupItems;
  std::vector<engine::Ref<SnowSkinItem>> skinItems;

  void Show();
  void Hide();
  void OnClickReturnButton() { Hide(); }
  void Init();
  void CreateSkinGroupItems();
  void CreateSkinItems(const std::shared_ptr<SkinGroup>& group);
  void OnClickSkinGroup(const std::shared_ptr<SkinGroup>& group) { CreateSkinItems(group); }
  void OnClickSkin(Skin& skin);
  void OnLongPressSkin(Skin& skin);

  engine::Color SelectedColor() const { return selectedColor; }
  engine::Color UnselectedColor() const { return unselectedColor; }
  engine::Color AvailableColor() const { return availableColor; }
  engine::Color UnavailableColor() const { return unavailableColor; }

 protected:
  void SetUpValidly() override;

 private:
  static void RemoveChildren(engine::Transform& parent);
};

// One tab of the chooser: a part of the catalogue.
class SnowSkinItemGroup : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> label;
  std::shared_ptr<SkinGroup> group;

  void SetSkinGroup(std::shared_ptr<SkinGroup> skinGroup);
  void SetSelected(bool selected);
  void OnClickButton();

 protected:
  void Awake() override;
};

// One skin of the chooser's list.
class SnowSkinItem : public engine::Component {
 public:
  engine::Ref<SnowSkinButton> thumbnail;
  engine::Ref<engine::GameObject> selectedMark;
  engine::Ref<engine::GameObject> newMark;
  std::shared_ptr<Skin> skin;

  void SetSkin(std::shared_ptr<Skin> value);
  void Refresh();
  void OnClickButton();
  void OnLongPressButton();

  // Times Refresh ran, so that a caller can tell a refresh happened.
  int refreshCount() const { return refreshes_; }

 protected:
  void Awake() override;

 private:
  int refreshes_ = 0;
};

// How to get a skin: its picture, its achievement's text and progress.
class SnowSkinChoosePopup : public engine::Component {
 public:
  engine::Ref<engine::Image> thumbnail;
  engine::Ref<engine::Text> label;
  engine::Ref<Physique> gauge;

  void Show(const Skin& skin);
  void Hide();
};

}  // namespace QelBase::UCenter

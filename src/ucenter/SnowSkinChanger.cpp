/*
 * Fills and runs the skin chooser. Show leads to Init, which reads the groups from SkinManager,
 * builds a tab for each and opens the first; a tab click comes back through CreateSkinItems with
 * another group. Tabs and items hold no link to the chooser but reach it through its singleton,
 * which supplies their colours and takes their clicks. Tabs must exist before CreateSkinItems
 * runs, since it also colours them.
 */
#include "ucenter/SnowSkinChanger.h"

#include "base/InputHelper.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ucenter/Physique.h"
#include "ucenter/SkinManager.h"
#include "ucenter/SkinThumbnails.h"

namespace QelBase::UCenter {

void SnowSkinChanger::SetUpValidly() { InputHelper::CreateEventSystem(dragThreshold); }

void SnowSkinChanger::Show() {
  gameObject().SetActive(true);
  Init();
}

void SnowSkinChanger::Hide() { gameObject().SetActive(false); }

void SnowSkinChanger::Init() {
  if (dialog) dialog->Hide();
  SkinManager* manager = SkinManager::Instance();
  skinGroups = manager ? manager->GetSkinGroups() : std::vector<std::shared_ptr<SkinGroup>>{};
  if (skinGroups.empty()) return;
  // Without this, showing the chooser again on the same first group would hit the early return in
  // CreateSkinItems, leaving the old items in place and the new tabs uncoloured.
  currentSkinGroup = nullptr;
  CreateSkinGroupItems();
  CreateSkinItems(skinGroups.front());
}

void SnowSkinChanger::RemoveChildren(engine::Transform& parent) {
  // Out of the container at once, so that its layout never counts the old ones; gone at the
  // end of the frame.
  while (parent.childCount() > 0) {
    engine::GameObject& child = parent.GetChild(parent.childCount() - 1).gameObject();
    child.SetActive(false);
    // Detaching is what lowers childCount and so ends the loop; Destroy alone would leave the
    // child counted until the frame ends.
    child.transform().SetParent(nullptr, false);
    engine::Destroy(child);
  }
}

void SnowSkinChanger::CreateSkinGroupItems() {
  skinGroupItems.clear();
  if (!skinGroupsContent) return;
  RemoveChildren(*skinGroupsContent);
  if (!skinGroupTemplate) return;
  for (const auto& group : skinGroups) {
    engine::GameObject& made = skinGroupTemplate.Instantiate(skinGroupsContent.get());
    auto* tab = made.GetComponent<SnowSkinItemGroup>();
    if (!tab) continue;
    tab->SetSkinGroup(group);
    skinGroupItems.emplace_back(tab);
  }
}

// A null group or the one already shown changes nothing, so a second click on the open tab keeps
// the items and the scroll position.
void SnowSkinChanger::CreateSkinItems(const std::shared_ptr<SkinGroup>& group) {
  if (!group || group == currentSkinGroup) return;
  currentSkinGroup = group;
  for (auto& tab : skinGroupItems) {
    if (tab) tab->SetSelected(tab->group == group);
  }
  skinItems.clear();
  if (skinsContent) {
    RemoveChildren(*skinsContent);
    if (skinTemplate) {
      for (const auto& skin : group->Skins) {
        engine::GameObject& made = skinTemplate.Instantiate(skinsContent.get());
        auto* item = made.GetComponent<SnowSkinItem>();
        if (!item) continue;
        item->SetSkin(skin);
        skinItems.emplace_back(item);
      }
    }
  }
  // Stays -1 when no skin of the group is selected, and then the list isn't scrolled. If several
  // are marked, the last one counts.
  int selected = -1;
  const int count = static_cast<int>(group->Skins.size());
  for (int i = 0; i < count; ++i) {
    if (group->Skins[static_cast<std::size_t>(i)]->IsSelected) selected = i;
  }
  if (selected >= 0 && scroll && count > 1) {
    // The list is laid out now, so that the position is measured on the new list.
    if (skinsContent) {
      // Two passes, because the controllers that answer true to controlsSelf have to run on what
      // the others have already laid out.
      for (auto* controller : skinsContent->gameObject().GetComponents<engine::LayoutController>()) {
        if (!controller->controlsSelf()) controller->LayoutNow();
      }
      for (auto* controller : skinsContent->gameObject().GetComponents<engine::LayoutController>()) {
        if (controller->controlsSelf()) controller->LayoutNow();
      }
    }
    // Maps the first skin to 0 and the last to 1: index 2 of 5 gives 2 / 4 = 0.5. The count > 1
    // test above keeps the divisor from being zero.
    const float x = static_cast<float>(selected) / static_cast<float>(count - 1);
    if (scroll->horizontal) scroll->setNormalizedPosition({x, 0});
    else scroll->setNormalizedPosition({0, -x});
  }
  if (skinsGauge) {
    skinsGauge->SetRatio(group->GetAvailableRatio());
    skinsGauge->SetLabel(group->GetAvailableRatioText());
  }
}

// An available skin is selected at once, while a locked one only opens the popup. The achievement
// text follows the click in both cases.
void SnowSkinChanger::OnClickSkin(Skin& skin) {
  if (skin.IsAvailable()) {
    if (SkinManager* manager = SkinManager::Instance()) manager->SelectSkin(&skin);
    // All items are refreshed, not just the clicked one, because the skin selected before has to
    // lose its mark.
    for (auto& item : skinItems) {
      if (item) item->Refresh();
    }
  } else if (dialog) {
    dialog->Show(skin);
  }
  if (achievementText) achievementText->text = skin.GetAchievementText();
}

// Opens the popup whether or not the skin is available, unlike a click.
void SnowSkinChanger::OnLongPressSkin(Skin& skin) {
  if (dialog) dialog->Show(skin);
}

void SnowSkinItemGroup::Awake() {
  if (button) button->onClick.Subscribe(*this, [this] { OnClickButton(); });
}

void SnowSkinItemGroup::SetSkinGroup(std::shared_ptr<SkinGroup> skinGroup) {
  group = std::move(skinGroup);
  if (label) label->text = group ? group->Part : std::string();
}

void SnowSkinItemGroup::SetSelected(bool selected) {
  SnowSkinChanger* changer = SnowSkinChanger::Instance();
  if (!button || !changer) return;
  if (engine::Graphic* g = button->targetGraphic.get())
    g->color = selected ? changer->SelectedColor() : changer->UnselectedColor();
}

void SnowSkinItemGroup::OnClickButton() {
  if (SnowSkinChanger* changer = SnowSkinChanger::Instance()) changer->CreateSkinItems(group);
}

void SnowSkinItem::Awake() {
  if (thumbnail) thumbnail->onClick.Subscribe(*this, [this] { OnClickButton(); });
}

void SnowSkinItem::SetSkin(std::shared_ptr<Skin> value) {
  skin = std::move(value);
  Refresh();
}

void SnowSkinItem::Refresh() {
  // Counted before the checks, so a call that finds no skin or no chooser still raises
  // refreshCount.
  ++refreshes_;
  SnowSkinChanger* changer = SnowSkinChanger::Instance();
  if (!skin || !changer) return;
  if (SnowSkinButton* button = thumbnail.get()) {
    // Locked skins stay clickable too, since the click is what opens their popup.
    button->setInteractable(true);
    if (auto* picture = dynamic_cast<engine::Image*>(button->targetGraphic.get()))
      picture->sprite = SkinThumbnails::Get(*skin);
    const bool available = skin->IsAvailable();
    const engine::Color on = changer->AvailableColor(), off = changer->UnavailableColor();
    button->colors.normalColor = available ? on : off;
    button->colors.highlightedColor = available ? on : off;
    // A press darkens an available skin by a tenth of the way to the unavailable colour: white and
    // black give 0.9 grey. A locked skin has one colour in all three states, so pressing it shows
    // no change.
    button->colors.pressedColor = available ? engine::Color::Lerp(on, off, 0.1f) : off;
    // Has to follow the three assignments, as it shows the tint for the button's current state.
    button->ShowTintNow();
  }
  if (selectedMark) selectedMark->SetActive(skin->IsSelected);
  if (newMark) newMark->SetActive(skin->IsNew());
}

void SnowSkinItem::OnClickButton() {
  SnowSkinChanger* changer = SnowSkinChanger::Instance();
  if (skin && changer) changer->OnClickSkin(*skin);
}

void SnowSkinItem::OnLongPressButton() {
  SnowSkinChanger* changer = SnowSkinChanger::Instance();
  if (skin && changer) changer->OnLongPressSkin(*skin);
}

void SnowSkinChoosePopup::Show(const Skin& skin) {
  gameObject().SetActive(true);
  if (thumbnail) thumbnail->sprite = SkinThumbnails::Get(skin);
  if (label) label->text = skin.GetAchievementText();
  if (!gauge) return;
  if (skin.Achievement) {
    // The popup is reused from skin to skin, so the gauge must be switched on again after a skin
    // without an achievement has hidden it.
    gauge->gameObject().SetActive(true);
    gauge->SetRatio(skin.Achievement->GetRatio());
    gauge->SetLabel(skin.Achievement->GetRatioText());
  } else {
    gauge->gameObject().SetActive(false);
  }
}

void SnowSkinChoosePopup::Hide() { gameObject().SetActive(false); }

}  // namespace QelBase::UCenter

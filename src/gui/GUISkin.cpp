/*
 * Runs the screen where a character skin and its colour are picked. At start the pages are only a
 * list drawn from the skin catalogue, enough to tell whether a skin is new; the model copies and
 * colour buttons are made on the first opening. A page that settles sets currentIndex and
 * selectedColor, the colour buttons change selectedColor from there, and a confirmed choice hands
 * both on to the skin manager. Opening and closing follow the game state: the cancel and select
 * handlers shift that state and leave the closing to its subscription.
 */
#include "gui/GUISkin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderers.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiModelView.h"
#include "gui/GUISnapScroll.h"
#include "gui/widgets/GUIBtnEffect.h"
#include "match/GameStateController.h"
#include "progress/PhysiqueAchieve.h"
#include "ucenter/AchievementSystem.h"
#include "ucenter/AminalSkinManager.h"
#include "ucenter/SkinManager.h"
#include "ucenter/SkinModel.h"
#include "ucenter/SkinThumbnails.h"
#include "ucenter/SnowSkinData.h"

using GSC = GameStateController;
using QelBase::UCenter::SkinManager;

// Without an achievement the page counts as unlocked, so a true result also guarantees that
// achievement is not null; OnSettled relies on that.
bool GUISkin::SkinUIData::IsLocked() const { return achievement && !achievement->IsAchieved(); }

void GUISkin::Start() {
  GSC::Title.OnStart().Subscribe(*this, [this] { UpdateSkinUIFromStatus(); });
  GSC::SkinUI.OnStart().Subscribe(*this, [this] { OpenUI(); });
  GSC::SkinUI.OnEnd().Subscribe(*this, [this] { CloseUI(); });

  // The flat height from which OpenUI stretches the body and to which CloseUI squeezes it back.
  if (wrap) wrap->setLocalScale({1, 0.001f, 1});
  if (screen) screen->SetActive(false);
  if (achievementGauge) achievementGauge->gameObject().SetActive(false);

  // The lists' and popups' pictures come from the same models: made once, here.
  QelBase::UCenter::SkinThumbnails::BuildAll();

  ListPages();
  if (scrollSnap) {
    scrollSnap->OnStartDrag.Subscribe(*this, [this] {
      if (ColorSelectorBase) ColorSelectorBase->gameObject().SetActive(false);
      if (achievementGauge) achievementGauge->gameObject().SetActive(false);
    });
    scrollSnap->OnFinishSnap.Subscribe(*this, [this](int index) { OnSettled(index); });
  }
  AminalSkinManager* dresser = AminalSkinManager::Instance();
  selectedColor = dresser ? dresser->GetSelectedColor({0, 0, 0, 1}) : engine::Color(0, 0, 0, 1);
  // The state machine may already be past the title's start when this screen starts late.
  UpdateSkinUIFromStatus();
}

// Appends to skinDataList without clearing it, so a second call would double the pages. Without a
// selector base or a page template the list stays empty, which is why BuildPages can use both
// unchecked.
void GUISkin::ListPages() {
  SkinManager* skins = SkinManager::Instance();
  if (!skins) return;
  QelBase::UCenter::Skin* selected = skins->GetSelectedSkin(AminalSkinManager::CharacterPart);
  CharacterSkinGroup = skins->GetSkinGroup(AminalSkinManager::CharacterPart);
  if (CharacterSkinGroup && SkinSelectorBase && pageTemplate) {
    for (const auto& skin : CharacterSkinGroup->Skins) {
      auto data = std::dynamic_pointer_cast<SnowSkinData>(skin->Obj);
      const engine::Prefab* model = data ? data->ModelTemplate() : nullptr;
      // A skin without a model gets no page, so page numbers can differ from positions in the skin
      // group.
      if (!model || !*model) continue;
      SkinUIData entry;
      if (auto wrapper = std::dynamic_pointer_cast<QelBase::UCenter::UAchieveWrapper>(skin->Achievement))
        entry.achievement = wrapper->NewAchievement;
      entry.skin = skin;
      entry.skinData = data;
      skinDataList.push_back(std::move(entry));
    }
  }
  currentIndex = 0;
  for (std::size_t i = 0; i < skinDataList.size(); ++i) {
    if (skinDataList[i].skin.get() == selected) currentIndex = static_cast<int>(i);
  }
  if (skinDataList.size() < 2) engine::Log::Warning("the skin screen has fewer than two pages; it does not page");
}

// Needs the list from ListPages. The objects are made once and kept across closings.
void GUISkin::BuildPages() {
  if (pagesBuilt_) return;
  pagesBuilt_ = true;
  AminalSkinManager* dresser = AminalSkinManager::Instance();
  for (std::size_t at = 0; at < skinDataList.size(); ++at) {
    SkinUIData& entry = skinDataList[at];
    const engine::Prefab* model = entry.skinData ? entry.skinData->ModelTemplate() : nullptr;
    if (!model || !*model) continue;
    const int i = static_cast<int>(at);
    engine::GameObject& page = pageTemplate.Instantiate(SkinSelectorBase.get());
    page.SetActive(true);

    // The copy stands in the world on the UI layer, turned three quarters to the viewer; the
    // page's model view draws it in the page's place.
    engine::GameObject& anchor = engine::GameObject::Create("Skin page model " + entry.skin->Name);
    // With a spacing of 10, page 3 has its anchor at x = 30, y = -700.
    anchor.transform().setPosition(modelPlace + engine::Vector3{modelSpacing * static_cast<float>(i), 0, 0});
    engine::GameObject& copy = model->Instantiate(&anchor.transform());
    copy.transform().setLocalPosition(kUnlockedPlace);
    copy.transform().setEulerAngles({0, 145, 0});
    copy.transform().setLocalScale(engine::Vector3{kModelScale, kModelScale, kModelScale});
    for (auto* renderer : copy.GetComponentsInChildren<engine::MeshRenderer>(true)) renderer->castShadows = false;
    engine::UiModelView::MoveToUiLayer(anchor);
    modelAnchors_.emplace_back(&anchor);
    auto* skinModel = copy.GetComponent<SkinModel>();
    if (skinModel) {
      skinModel->origin = *model;
      skinModel->SetColor(dresser ? dresser->GetColorByIndex(i) : engine::Color(0, 0, 0, 1));
    }
    entry.skinUiInstance = skinModel;
    if (page.transform().childCount() > 0) entry.newSkinIcon = &page.transform().GetChild(0).gameObject();
    entry.view = page.GetComponentInChildren<engine::UiModelView>(true);
    // The target is the anchor, which stays put; ShowPageLook moves only the copy below it.
    if (entry.view) entry.view->SetTarget(&anchor);
  }

  if (ColorSelectorBase && colorButtonTemplate && dresser) {
    for (const engine::Color color : dresser->Colors) {
      engine::GameObject& made = colorButtonTemplate.Instantiate(ColorSelectorBase.get());
      made.SetActive(true);
      auto* button = made.GetComponent<QelGUI::GUIBtnEffect>();
      if (!button) continue;
      button->SetColor(color);
      button->onClick.Subscribe(*this, [this, color] { ChangeColor(color); });
      engine::GameObject* mark = nullptr;
      // The mark is found by name among the direct children; if several carry the name, the last
      // one wins. Without one the mark stays null, which the later loops skip.
      for (int c = 0; c < made.transform().childCount(); ++c) {
        if (made.transform().GetChild(c).gameObject().name() == kColorMarkName) mark = &made.transform().GetChild(c).gameObject();
      }
      if (mark) mark->SetActive(false);
      colorMarks_.emplace_back(color, mark);
    }
  }

  // Zero vertical pages leave the vertical position alone when snapping.
  if (scrollSnap) scrollSnap->InitPages(static_cast<int>(skinDataList.size()), 0);
  if (currentIndex < static_cast<int>(skinDataList.size())) {
    if (SkinModel* model = skinDataList[static_cast<std::size_t>(currentIndex)].skinUiInstance.get()) {
      model->SetColor(selectedColor);
      AminalSkinManager::Dress(*model, selectedColor);
    }
  }
  // The refresh in Start ran before the markers and views existed; this one brings them in line.
  UpdateSkinUIFromStatus();
}

// Skips what is null, so it can run before the page's objects exist. At the default 330 pixels per
// unit a locked model is drawn at 330 * 0.78 = 257.4.
void GUISkin::ShowPageLook(SkinUIData& page) {
  const bool locked = page.IsLocked();
  if (SkinModel* model = page.skinUiInstance.get()) model->transform().setLocalPosition(locked ? kLockedPlace : kUnlockedPlace);
  if (engine::UiModelView* view = page.view.get()) {
    view->tint = locked ? kLockedTint : engine::Color::white();
    view->pixelsPerUnit = modelPixelsPerUnit * (locked ? kLockedSizeShare : 1.0f);
  }
}

// Rebuilds hasUnusedSkin_ from scratch: one new skin sets it, and it falls back to false once none
// is left.
void GUISkin::UpdateSkinUIFromStatus() {
  hasUnusedSkin_ = false;
  for (SkinUIData& page : skinDataList) {
    ShowPageLook(page);
    const bool isNew = page.skin && page.skin->IsNew();
    if (page.newSkinIcon) page.newSkinIcon->SetActive(isNew);
    if (isNew) hasUnusedSkin_ = true;
  }
}

// Changes only the preview; the choice is passed on by OnClickSelectSekinButton.
void GUISkin::ChangeColor(engine::Color color) {
  selectedColor = color;
  if (currentIndex >= 0 && currentIndex < static_cast<int>(skinDataList.size())) {
    if (SkinModel* model = skinDataList[static_cast<std::size_t>(currentIndex)].skinUiInstance.get()) {
      model->SetColor(color);
      // The page shows the character in the colour it would be worn in.
      AminalSkinManager::Dress(*model, color);
    }
  }
  for (auto& [markColor, mark] : colorMarks_) {
    // The buttons pass the very value kept in colorMarks_, so plain equality finds the mark,
    // without the tolerance OnSettled uses.
    if (mark) mark->SetActive(markColor == color);
  }
  UpdateSkinUIFromStatus();
}

// Called when the scroll view comes to rest; until then currentIndex still names the page settled
// on before. A locked page shows the gauge, an unlocked one the select button.
void GUISkin::OnSettled(int index) {
  if (index < 0 || index >= static_cast<int>(skinDataList.size())) return;
  SkinUIData& page = skinDataList[static_cast<std::size_t>(index)];
  const bool locked = page.IsLocked();
  if (achievementGauge) {
    achievementGauge->gameObject().SetActive(locked);
    if (locked) achievementGauge->UpdateStatus(page.achievement->Description, page.achievement->Ratio(), page.achievement->RatioText());
  }
  if (SelectSkinButton) SelectSkinButton->gameObject().SetActive(!locked);
  currentIndex = index;
  selectedColor = engine::Color(0, 0, 0, 1);
  // The character worn now shows the colour it is worn in; another shows none until one is
  // picked.
  engine::Color worn{-1, -1, -1, -1};
  if (AminalSkinManager* dresser = AminalSkinManager::Instance(); dresser && page.skin && page.skin->IsSelected)
    worn = dresser->GetSelectedColor(worn);
  // Alpha is ignored and each channel may differ by less than 0.01: 0.500 matches 0.505 but not
  // 0.520. The -1 placeholder is at least 1 away from a channel in 0..1, so it marks no button.
  auto near = [](engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
  };
  for (auto& [markColor, mark] : colorMarks_) {
    const bool isWorn = near(markColor, worn);
    // Takes the button's own value rather than the nearly equal stored one.
    if (isWorn) selectedColor = markColor;
    if (mark) mark->SetActive(isWorn);
  }
  if (SkinModel* model = page.skinUiInstance.get()) AminalSkinManager::Dress(*model, selectedColor);
}

void GUISkin::OpenUI() {
  // The pages, a model copy and a button each, are made when the screen is first shown: a run
  // that never opens it (a headless one, most sessions) does without them.
  BuildPages();
  open_ = true;
  ++openSerial_;
  if (screen) screen->SetActive(true);
  if (scrollSnap) {
    // Set before the jump: SetPagePosition leaves the index alone but ends by taking its snap
    // target from it.
    scrollSnap->hIndex = currentIndex;
    scrollSnap->SetPagePosition(currentIndex, 0);
  }
  if (wrap) engine::Tween::ScaleY(*wrap, 1, kOpenSeconds).SetEase(engine::Ease::OutBack);
}

// Keys stop at once, while the screen stays active until the squeeze ends. The serial exposes a
// stale completion: first opening 1, closing 2, reopening 3, so the tween carrying 2 finds 3 and
// leaves the screen on.
void GUISkin::CloseUI() {
  open_ = false;
  const int serial = ++openSerial_;
  if (!wrap) {
    if (screen) screen->SetActive(false);
    return;
  }
  engine::Tween::ScaleY(*wrap, 0.001f, kOpenSeconds).SetEase(engine::Ease::InBack).OnComplete([this, serial] {
    // Opened again meanwhile: it stays.
    if (serial == openSerial_ && screen) screen->SetActive(false);
  });
}

void GUISkin::OnClickCancelButton() { GSC::ShiftTo(GSC::Title); }

void GUISkin::OnClickSelectSekinButton() {
  if (currentIndex < 0 || currentIndex >= static_cast<int>(skinDataList.size())) return;
  SkinUIData& page = skinDataList[static_cast<std::size_t>(currentIndex)];
  AminalSkinManager* dresser = AminalSkinManager::Instance();
  const engine::Prefab* model = page.skinData ? page.skinData->ModelTemplate() : nullptr;
  if (dresser && model && *model) {
    // A fresh copy is handed over, so the page keeps its own for the next opening.
    engine::GameObject& copy = model->Instantiate();
    if (auto* skinModel = copy.GetComponent<SkinModel>()) {
      skinModel->origin = *model;
      dresser->ChangeSkin(*skinModel, selectedColor);
    } else {
      // Without a SkinModel the copy cannot be handed over, so it is destroyed instead of being
      // left in the scene.
      engine::Destroy(copy);
    }
  }
  UpdateSkinUIFromStatus();
  if (dresser) dresser->SelectSkin(page.skin.get(), selectedColor);
  GSC::ShiftTo(GSC::Title);
}

// SnapToPage clamps, so stepping back from page 0 settles on page 0 again. Steps count from the
// last settled page: two quick presses on page 2 both aim at page 3.
void GUISkin::PageBy(int step) {
  if (!scrollSnap || skinDataList.empty()) return;
  scrollSnap->SnapToPage(currentIndex + step);
}

// Matches by address, so an equal but separate achievement finds nothing. The pointer leads into
// skinDataList and holds only until that vector grows.
const GUISkin::SkinUIData* GUISkin::GetSkinFromAchievement(const AchieveUnit& achievement) const {
  for (const SkinUIData& page : skinDataList) {
    if (page.achievement.get() == &achievement) return &page;
  }
  return nullptr;
}

// Keys are ignored during text input, where A and D are letters to type. With both directions
// pressed in one frame the right one wins, as its SnapToPage comes last.
void GUISkin::Update() {
  if (!open_ || !GSC::NowStateIs(GSC::SkinUI) || engine::Input::textInputActive()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow) || engine::Input::GetKeyDown(engine::KeyCode::A)) PageBy(-1);
  if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow) || engine::Input::GetKeyDown(engine::KeyCode::D)) PageBy(1);
}

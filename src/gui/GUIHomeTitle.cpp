#include "gui/GUIHomeTitle.h"

#include "base/datastore/KVDataStore.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/rx/Delay.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "gui/GUISkin.h"
#include "gui/GameLinks.h"
#include "gui/LangManager.h"
#include "match/GameStateController.h"
#include "services/AdController.h"
#include "ucenter/SkinManager.h"

using GSC = GameStateController;

void GUIHomeTitle::Start() {
  if (Blind) Blind->SetActive(true);
  if (TitleScene) TitleScene->SetActive(true);

  dataStore = QelBase::DataStore::KVDataStore::Get(StoreName);
  if (HoldBigBallActor* player = Player.get()) {
    player->PlayerName = dataStore->GetString(PlayerNameKey, std::string{});
    if (PlayerNameField) PlayerNameField->SetTextWithoutNotify(player->PlayerName);
  }
  if (PlayerNameField) PlayerNameField->onValueChanged.Subscribe(*this, [this](std::string) { OnChangedName(); });

  GSC::Title.OnStart().Subscribe(*this, [this] { OnTitle(); });
  GSC::Title.OnEnd().Subscribe(*this, [this] {
    if (NoVideoNotice) NoVideoNotice->SetActive(false);
  });
  GSC::Matching.OnStart().Subscribe(*this, [this] {
    if (PlayerNameField) PlayerNameField->DeactivateInputField();
    if (TitlePanel) TitlePanel->SetActive(false);
  });
  GSC::CountDown.OnStart().Subscribe(*this, [this] {
    if (TitleScene) TitleScene->SetActive(false);
  });
  if (OpenSettingButton) OpenSettingButton->onClick.Subscribe(*this, [] { GSC::ShiftTo(GSC::GUIBtnSettings); });
  if (PreviousRewardButton) PreviousRewardButton->onClick.Subscribe(*this, [this] { ShowRewardForExtendLife(); });

  const int column = LangManager::LanguageForSystemLanguage(engine::DeviceLanguage::Current());
  if (LangManager::LanguageCode(column) == "zh" && LogoDisplay && LogoChinese) LogoDisplay->sprite = LogoChinese;

  TintRateButton(engine::PlayerPrefs::GetInt(RatedKey, 0) == 1 ? RatedAlpha : 1.0f);

  if (AdController* ads = AdController::Instance()) {
    ads->RequestBannerAdCommon();
    if (!ads->IsRewardVideoAvailable()) ads->RequestRewardAdCommon();
  }
  // The state machine may already be on the title when this screen starts late.
  if (GSC::NowStateIs(GSC::Title)) OnTitle();
}

void GUIHomeTitle::OnTitle() {
  // A video shown since the last title is not reloaded by the ads: ask for the next offer's.
  if (titleStarts_++ > 0) {
    AdController* ads = AdController::Instance();
    if (ads && !ads->IsRewardVideoAvailable()) ads->RequestRewardAdCommon();
  }
  if (TitleScene) TitleScene->SetActive(true);
  if (Blind) Blind->SetActive(false);
  if (TitlePanel) TitlePanel->SetActive(true);
  if (hasNewSkinIcon) {
    // The skin screen's word, as of its last update; without that screen, the catalogue's.
    bool fresh = false;
    if (GUISkin::IsInstantiated()) {
      fresh = GUISkin::Instance()->HasUnusedSkin();
    } else if (auto* skins = QelBase::UCenter::SkinManager::Instance()) {
      fresh = skins->ContainsNew();
    }
    hasNewSkinIcon->SetActive(fresh);
  }
  // The name the match gave a nameless player is the one shown from now on.
  if (HoldBigBallActor* player = Player.get(); player && PlayerNameField && !PlayerNameField->isFocused())
    PlayerNameField->SetTextWithoutNotify(player->PlayerName);
  const bool holdsLife = Player && Player->LifeCount > 0;
  if (ExtendLifeViewer) {
    ExtendLifeViewer->SetActive(holdsLife);
    if (holdsLife) DropInExtendLife();
  }
}

void GUIHomeTitle::DropInExtendLife() {
  // A screen element keeps its place as its anchored position (its local position follows its
  // parent's layout); anything else drops in its local space.
  engine::Transform& marker = ExtendLifeViewer->transform();
  auto* rect = ExtendLifeViewer->GetComponent<engine::RectTransform>();
  if (!restKnown_) {
    restPosition_ = rect ? engine::Vector3{rect->anchoredPosition().x, rect->anchoredPosition().y, 0} : marker.localPosition();
    restKnown_ = true;
  }
  // From the place as laid out, so that a drop cut short by the next one never drifts.
  if (!rect) {
    marker.setLocalPosition(restPosition_ + engine::Vector3{0, dropHeight, 0});
    engine::Tween::LocalMoveY(marker, restPosition_.y, DropSeconds).SetEase(engine::Ease::OutElastic);
    return;
  }
  const engine::Vector2 rest{restPosition_.x, restPosition_.y};
  rect->setAnchoredPosition({rest.x, rest.y + dropHeight});
  engine::Ref<engine::RectTransform> target = rect;
  engine::Tween::To(
      *rect, [target] { return target ? target->anchoredPosition().y : 0.0f; },
      [target, rest](float y) {
        if (target) target->setAnchoredPosition({rest.x, y});
      },
      rest.y, DropSeconds)
      .SetEase(engine::Ease::OutElastic);
}

void GUIHomeTitle::OnClickStartButton() {
  GSC::ShiftTo(GSC::Matching);
  if (AdController* ads = AdController::Instance()) {
    ads->RequestIntersticialAdCommon();
    ads->ShowBanner();
  }
}

void GUIHomeTitle::OnClickSkinButton() { GSC::ShiftTo(GSC::SkinUI); }

void GUIHomeTitle::OnChangedName() {
  if (!PlayerNameField) return;
  if (HoldBigBallActor* player = Player.get()) player->PlayerName = PlayerNameField->text();
  if (!dataStore) dataStore = QelBase::DataStore::KVDataStore::Get(StoreName);
  dataStore->Set(PlayerNameKey, std::string_view{PlayerNameField->text()});
}

void GUIHomeTitle::ButtonRateUs() {
  if (engine::PlayerPrefs::GetInt(RatedKey, 0) != 0) {
    TintRateButton(RatedAlpha);
    return;
  }
  engine::UrlOpener::Open(GameLinks::Instance()->storePageAddress);
  engine::PlayerPrefs::SetInt(RatedKey, 1);
  TintRateButton(JustRatedAlpha);
}

void GUIHomeTitle::TintRateButton(float alpha) {
  engine::GameObject* button = engine::GameObject::Find(RateButtonName);
  if (!button) return;
  if (auto* image = button->GetComponent<engine::Image>()) image->color = engine::Color(1, 1, 1, alpha);
}

void GUIHomeTitle::ShowRewardForExtendLife() {
  AdController* ads = AdController::Instance();
  if (!ads) return;
  engine::Ref<GUIHomeTitle> self = this;
  ads->ShowRewardWhenDoubleExp(
      [self] {
        GUIHomeTitle* title = self.get();
        if (!title || !title->Player || title->Player->LifeCount != 0) return;
        if (title->ExtendLifeViewer) {
          title->ExtendLifeViewer->SetActive(true);
          title->DropInExtendLife();
        }
        title->Player->LifeCount += 1;
        if (title->PreviousRewardButton) title->PreviousRewardButton->gameObject().SetActive(false);
      },
      [self] {
        if (GUIHomeTitle* title = self.get()) title->ShowNoVideoNotice();
      });
}

void GUIHomeTitle::ShowNoVideoNotice() {
  // Without it the press would look ignored.
  if (!NoVideoNotice) return;
  NoVideoNotice->SetActive(true);
  const int show = ++noticeShows_;
  engine::Delay::Seconds(*this, NoVideoNoticeSeconds, [this, show] {
    if (show == noticeShows_ && NoVideoNotice) NoVideoNotice->SetActive(false);
  });
}

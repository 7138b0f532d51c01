#include <cmath>
#include <string>

#include "content/screens/ScreenParts.h"
#include "content/screens/Screens.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdsSdk.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gui/LangManager.h"
#include "gui/ScreenNavigator.h"
#include "gui/widgets/GUIBtnEffect.h"
#include "services/ServicesManager.h"

namespace content::screens {

using engine::AdFormat;
using engine::AdsSdk;
using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::TextAnchor;
namespace pal = palette;

namespace {

// Draws what the advertising stand-in has on screen, as a real network's ads would look: the
// banner as a strip along the bottom edge, full-screen ads as a card over everything with a
// close button, a video with the seconds left until its reward.
class AdsOverlayView : public engine::Component {
 public:
  engine::Ref<engine::GameObject> banner;
  engine::Ref<engine::GameObject> fullScreen;
  engine::Ref<Image> picture;
  engine::Ref<engine::Text> heading;
  engine::Ref<engine::Text> status;
  engine::Ref<engine::GameObject> closeButton;

 protected:
  void Awake() override { AdsSdk::SetViewerPresent(true); }
  void Update() override {
    ServicesManager* ads = ServicesManager::instance.get();
    const bool bannerShown = ads && ads->bannerView && ads->bannerView->IsVisible();
    if (banner && banner->activeSelf() != bannerShown) banner->SetActive(bannerShown);

    const std::optional<AdFormat> shown = AdsSdk::FullScreenAdOnScreen();
    if (fullScreen && fullScreen->activeSelf() != shown.has_value()) fullScreen->SetActive(shown.has_value());
    if (!shown) {
      shownFormat_.reset();
      return;
    }
    if (shownFormat_ != shown) {
      shownFormat_ = shown;
      lastSeconds_ = -1;
      if (picture) picture->sprite = SpriteNamed(*shown == AdFormat::Rewarded ? "video_card" : "gift");
    }
    if (*shown == AdFormat::Rewarded) {
      const int left = static_cast<int>(std::ceil(AdsSdk::ShownAdRewardSecondsLeft()));
      if (left != lastSeconds_) {
        lastSeconds_ = left;
        LangManager* lang = LangManager::GetInstance();
        if (status && lang) {
          status->text = left > 0 ? lang->GetString("ADREWARDIN", std::to_string(left)) : lang->GetString("ADREWARDEARNED");
        }
      }
    } else if (lastSeconds_ != 0) {
      lastSeconds_ = 0;
      if (status) status->text = Tr("ADSAMPLE");
    }
  }

 private:
  std::optional<AdFormat> shownFormat_;
  int lastSeconds_ = -1;
};

}  // namespace

void BuildAdsOverlay() {
  RectTransform& canvas = ScreenCanvas("Ads Canvas", 1000);
  auto& view = canvas.gameObject().AddComponent<AdsOverlayView>();

  // The banner: 320 x 50 at the width of the screen.
  {
    auto& go = engine::GameObject::Create("Banner", &canvas.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 0};
    rt.sizeDelta = {0, kWidth * 50 / 320};
    rt.setAnchoredPosition({0, 0});
    Picture(rt, "white", Color(0.97f, 0.97f, 0.95f, 1)).raycastTarget = true;
    // The strip is as wide as the screen in either orientation: its edge spans it, and the tag
    // keeps to its right end.
    RectTransform& edge = Element("Edge", rt.transform(), {0, 0, kWidth, 4});
    edge.anchorMax = {1, 1};
    edge.sizeDelta = {0, 4};
    Picture(edge, "white", Color(0.75f, 0.78f, 0.82f, 1));
    RectTransform& icon = Element("Icon", rt.transform(), {30, 22, 124, 124});
    Picture(icon, "snowball").preserveAspect = true;
    Label(Element("Text", rt.transform(), {180, 30, 700, 110}), Tr("ADSAMPLE"), 52, pal::kInk, TextAnchor::MiddleLeft);
    RectTransform& tag = Element("Tag", rt.transform(), {900, 16, 160, 44});
    AnchorTo(tag, {1, 1});
    Picture(tag, "white", Color(1.0f, 0.80f, 0.20f, 1));
    Label(Stretch("Label", tag.transform(), 2), Tr("ADLABEL"), 26, pal::kInk);
    view.banner = &go;
    go.SetActive(false);
  }

  // A full-screen ad.
  {
    RectTransform& cover = Stretch("Full Screen Ad", canvas.transform(), -4);
    Picture(cover, "white", Color(0.02f, 0.03f, 0.08f, 0.88f)).raycastTarget = true;
    RectTransform& card = Anchored("Card", cover.transform(), {0.5f, 0.5f}, {0, 0}, {900, 1250});
    Picture(card, "dialog_frame", Color::white(), Image::Type::Sliced);
    view.heading = &Label(Element("Heading", card.transform(), {60, 70, 780, 90}), Tr("ADLABEL"), 56, pal::kInk);
    RectTransform& pic = Element("Picture", card.transform(), {150, 200, 600, 600});
    view.picture = &Picture(pic, "gift");
    view.picture->preserveAspect = true;
    view.status = &Label(Element("Status", card.transform(), {60, 860, 780, 140}), "", 64, pal::kSkyDeep);

    QelGUI::GUIBtnEffect* close = nullptr;
    ButtonParts parts = PressButton(close, "Ad Close Button", card.transform(), {220, 1040, 460, 150}, "button_pill",
                                    pal::kSky, pal::kSkyDeep);
    RectTransform& x = Element("Icon", parts.face->transform(), {40, 22, 80, 80});
    Picture(x, "icon_close").preserveAspect = true;
    Label(Element("Label", parts.face->transform(), {130, 4, 280, 112}), Tr("ADCLOSE"), 54, pal::kSnow);
    close->onClick.Subscribe(view, [] { AdsSdk::CloseShownAd(); });
    close->gameObject().AddComponent<ScreenNavigator::DefaultButton>();
    close->gameObject().AddComponent<ScreenNavigator::BackButton>();
    view.closeButton = &close->gameObject();
    view.fullScreen = &cover.gameObject();
    cover.gameObject().SetActive(false);
  }
}

}  // namespace content::screens

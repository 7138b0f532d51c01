// The rate dialog's template and the moment the game offers it: on the title after a won match,
// once the player has played a few matches.

#include <string>

#include "content/screens/ScreenParts.h"
#include "content/screens/Screens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/AdsSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gui/GUIRankUpView.h"
#include "gui/ScreenNavigator.h"
#include "gui/rate/GUIRatePopupView.h"
#include "gui/rate/RateCtrl.h"
#include "gui/rate/StarRateEffect.h"
#include "gui/widgets/GUIBtnEffect.h"
#include "match/GameStateController.h"
#include "progress/SnowScoreMan.h"

namespace content::screens {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using QelStore::Rate::GUIRatePopupView;
using QelStore::Rate::RateCtrl;
using QelStore::Rate::StarRateEffect;
namespace pal = palette;

namespace {

using GSC = GameStateController;

constexpr Color kStarLit{1.00f, 0.80f, 0.20f, 1};
constexpr Color kStarUnlit{0.78f, 0.83f, 0.90f, 1};

void BuildDialog(GameObject& root) {
  auto& rt = root.AddComponent<RectTransform>();
  root.AddComponent<engine::Canvas>().sortOrder = 950;  // over every screen and popup, under the ads
  auto& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = {900, 1600};
  root.AddComponent<ScreenFit>();
  auto& view = root.AddComponent<GUIRatePopupView>();
  view.canvas = &scaler;
  view.activeSprite = SpriteNamed("star");
  view.activeColor = kStarLit;
  view.inactiveSprite = SpriteNamed("star_empty");
  view.inactiveColor = kStarUnlit;

  // Everything behind the dialog is out of reach while it is up.
  RectTransform& blind = Stretch("Rate Blind", rt.transform(), -4);
  engine::Image& dim = Picture(blind, "white", pal::kDim);
  dim.raycastTarget = true;
  auto& background = blind.gameObject().AddComponent<engine::Button>();
  background.targetGraphic = &dim;
  view.background = &background;

  RectTransform& card = Anchored("Rate Card", rt.transform(), {0.5f, 0.5f}, {0, 40}, {800, 660});
  Picture(card, "dialog_frame", Color::white(), engine::Image::Type::Sliced);
  view.titleLabel = &Label(Element("Title", card.transform(), {50, 60, 700, 110}), "", 66, pal::kInk);
  Label(Element("Hint", card.transform(), {50, 170, 700, 60}), Tr("RATEHINT"), 40, pal::kSkyDeep);
  for (int k = 0; k < GUIRatePopupView::MaxRateScore; ++k) {
    const float x = static_cast<float>(k - 2) * 140;
    RectTransform& at = Anchored("Star " + std::to_string(k + 1), card.transform(), {0.5f, 1}, {x, -330}, {128, 128});
    engine::Image& image = Picture(at, "star_empty", kStarUnlit);
    image.preserveAspect = true;
    image.raycastTarget = true;
    auto& star = at.gameObject().AddComponent<StarRateEffect>();
    star.sprite = &image;
    star.index = k;
    view.stars.emplace_back(&star);
  }

  QelGUI::GUIBtnEffect* later = nullptr;
  ButtonParts parts = PressButton(later, "Rate Later Button", card.transform(), {220, 460, 360, 150}, "button_pill",
                                  pal::kOff, pal::kOffDeep);
  Label(Stretch("Label", parts.face->transform(), 8), Tr("RATELATER"), 60, pal::kSnow);
  later->onClick.Subscribe(view, [&view] { view.PostponeToRate(); });
  later->gameObject().AddComponent<ScreenNavigator::BackButton>();
}

// Offers the rate dialog when a player comes back to the title from a won match, once they have
// played kMatchesBeforeAsking matches: a moment of success, after enough play to judge the game,
// and never in the middle of a match or over the rank-up view.
class RateOffer : public engine::Component {
 public:
  static constexpr int kMatchesBeforeAsking = 3;
  static constexpr float kSettleSeconds = 0.8f;

 protected:
  void Start() override {
    GSC::Matching.OnStart().Subscribe(*this, [this] { won_ = false; });
    GSC::Success.OnStart().Subscribe(*this, [this] { won_ = true; });
    GSC::Title.OnStart().Subscribe(*this, [this] {
      SnowScoreMan* score = SnowScoreMan::Instance();
      const bool ask = won_ && score && score->PlayCount() >= kMatchesBeforeAsking;
      won_ = false;
      if (ask) StartCoroutine(Offer());
    });
  }

 private:
  engine::Routine Offer() {
    co_await engine::Wait::Seconds(kSettleSeconds);
    // After the rank-up view and any ad over the title.
    co_await engine::Wait::Until([] {
      GUIRankUpView* rankUp = GUIRankUpView::Instance();
      const bool rankUpShown = rankUp && rankUp->view && rankUp->view->gameObject().activeInHierarchy();
      return !rankUpShown && !engine::AdsSdk::FullScreenAdOnScreen();
    });
    if (GSC::NowStateIs(GSC::Title)) RateCtrl::Instance()->ShowRateDialog();
  }

  bool won_ = false;
};

}  // namespace

void BuildRatePopup() {
  RateCtrl* rate = RateCtrl::Instance();
  rate->dialogTemplate = engine::Prefab("Rate Dialog", BuildDialog);
  rate->titleLabelText = Tr("RATETITLE");
  engine::GameObject::Create("Rate Offer").AddComponent<RateOffer>();
}

}  // namespace content::screens

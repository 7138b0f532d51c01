// The screens after a match: the rank gauge, the victory overlay with its confetti, the result
// screen and the rank-up view.

#include <algorithm>
#include <string>

#include "combat/camera/PlayCamState.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "content/screens/MatchScreens.h"
#include "content/screens/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gui/ConfettiBurst.h"
#include "gui/GUIGameResult.h"
#include "gui/GUIGameSuccess.h"
#include "gui/GUIIconRank.h"
#include "gui/GUIRankUpView.h"
#include "gui/RankSortOrder.h"
#include "gui/ScreenNavigator.h"
#include "gui/ShowStarAnimation.h"
#include "gui/widgets/GUIBtnEffect.h"
#include "match/GameStateController.h"
#include "progress/PhysiqueRank.h"
#include "progress/SnowScoreMan.h"

namespace content::screens {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::TextAnchor;
namespace pal = palette;

namespace {

constexpr Color kPanel{0.05f, 0.10f, 0.22f, 0.80f};
constexpr Color kShadow{0.05f, 0.12f, 0.30f, 0.55f};
// Gold, silver, bronze, and the rest.
const std::vector<Color> kOrderColors = {Color(1.00f, 0.78f, 0.16f), Color(0.78f, 0.84f, 0.92f),
                                         Color(0.86f, 0.54f, 0.30f), Color(0.42f, 0.58f, 0.80f)};
constexpr Color kPlayerRow{0.30f, 0.62f, 0.98f, 1};  // blue: the gold, silver and bronze places read on it
constexpr Color kRivalRow{1, 1, 1, 0.16f};

// The player's place on the result screen, in its upper part.
constexpr engine::Rect kPlaceRect{190, 90, 700, 190};

// Where the kill camera frames the rival it follows: lying down, in the middle of what the
// result's left part leaves free under the place (the numbers and buttons take the right
// part); upright in the middle, between the place and the numbers, as the follow has it.
engine::Vector2 KillCamShift() {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  if (w <= h || w <= 0 || h <= 0) return {};
  const engine::Rect safe = engine::Screen::safeArea();
  // The fold's parts side by side, each centred in its half, as wide as the height lets them.
  const float part = std::min(safe.width / 2, safe.height * kWidth / std::max(kResultCut, kHeight - kResultCut));
  const float k = part / kWidth;  // pixels per unit of the part
  const float x = safe.x + safe.width / 2 - part / 2;
  const float top = safe.y + safe.height / 2 + kResultCut * k / 2;
  const float free = (kPlaceRect.y + kPlaceRect.height + kResultCut) / 2;
  const float y = top - free * k;
  return {(x - w / 2) / w, (y - h / 2) / h};
}

// The rank gauge sits here on the title and on the result screen alike.
constexpr engine::Rect kGaugeRect{150, 1240, 780, 150};

// The name and step of a rank ("Silver 2").
std::string RankTitle(int rank) {
  const int r = std::clamp(rank, 0, SnowScoreMan::MaxRank);
  const int tier = std::min(r / 3, 6);
  std::string key = SnowScoreMan::RankName(r);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return Tr(key) + " " + std::to_string(r - 3 * tier + 1);
}

// Keeps the gauge's icon and rank name on the level the gauge shows, which rolls over as it
// runs up.
class GaugeRankLook : public engine::Component {
 public:
  engine::Ref<PhysiqueRank> gauge;
  engine::Ref<engine::Text> name;

 protected:
  void LateUpdate() override {
    if (!gauge || gauge->rank == shown_) return;
    shown_ = gauge->rank;
    if (gauge->rankIcon) {
      GUIIconRank* icons = GUIIconRank::Instance();
      gauge->rankIcon->sprite = icons ? icons->GetImageFromIdx(shown_) : nullptr;
    }
    if (name) name->text = RankTitle(shown_);
  }

 private:
  int shown_ = -1;
};

// A pill button with a caption on its face.
QelGUI::GUIBtnEffect& CaptionButton(const std::string& name, engine::Transform& parent, engine::Rect r,
                                    std::string_view key, Color cap, Color base, float size = 76) {
  QelGUI::GUIBtnEffect* button = nullptr;
  ButtonParts parts = PressButton(button, name, parent, r, "button_pill", cap, base);
  RectTransform& text = Stretch("Label", parts.face->transform(), 10);
  Label(text, Tr(key), size, pal::kSnow);
  return *button;
}

void BuildRow(GameObject& root) {
  auto& rt = root.AddComponent<RectTransform>();
  rt.sizeDelta = {900, 66};
  auto& row = root.AddComponent<RankSortOrder>();
  row.BaseImageForEnemy = SpriteNamed("row");
  row.BaseImageForPlayer = SpriteNamed("row");
  row.BaseColorForEnemy = kRivalRow;
  row.BaseColorForPlayer = kPlayerRow;
  RectTransform& base = Stretch("Base", root.transform());
  row.Base = &Picture(base, "row", kRivalRow, Image::Type::Sliced);
  // Children centred on the row, so that their local places are offsets from its middle.
  RectTransform& order = Anchored("Order", root.transform(), {0.5f, 0.5f}, {-375, 0}, {130, 60});
  row.orderText = &Label(order, "", 42, pal::kSnow);
  RectTransform& icon = Anchored("Rank", root.transform(), {0.5f, 0.5f}, {-265, 0}, {62, 62});
  row.rankIcon = &Picture(icon, "rank_00");
  row.rankIcon->preserveAspect = true;
  RectTransform& name = Anchored("Name", root.transform(), {0.5f, 0.5f}, {20, 0}, {480, 60});
  row.playerName = &Label(name, "", 40, pal::kSnow, TextAnchor::MiddleLeft);
  RectTransform& exp = Anchored("Exp", root.transform(), {0.5f, 0.5f}, {360, 0}, {140, 60});
  row.expText = &Label(exp, "", 40, pal::kSnow, TextAnchor::MiddleRight);
}

void BuildStar(GameObject& root) {
  auto& rt = root.AddComponent<RectTransform>();
  rt.sizeDelta = {64, 64};
  Image& star = root.AddComponent<Image>();
  star.sprite = SpriteNamed("star");
  star.preserveAspect = true;
  star.raycastTarget = false;
  root.AddComponent<ShowStarAnimation>();
}

}  // namespace

// The gauge folds with the screen it shows on: it keeps its place among the parts of the
// matching, result and roulette screens (in the lower part of each); on the title it stays
// where the reference has it.
class GaugeFold : public engine::Component {
 public:
  engine::Ref<ScreenFold> fold;
  engine::Ref<RectTransform> gauge;

 protected:
  void Update() override {
    using GSC = GameStateController;
    float cut = 0;
    if (GSC::NowStateIs(GSC::Matching)) cut = kMatchingCut;
    if (GSC::NowStateIs(GSC::Result)) cut = kResultCut;
    if (GSC::NowStateIs(GSC::GUISpiner)) cut = kRouletteCut;
    if (!fold || !gauge) return;
    folded_ = cut > 0;
    if (folded_) fold->cut = cut;
    gauge->setAnchoredPosition({kGaugeRect.x, -(kGaugeRect.y - fold->cut)});
  }

 public:
  bool folded() const { return folded_; }

 private:
  bool folded_ = false;
};

void BuildRankGauge() {
  RectTransform& canvas = ScreenCanvas("Rank Gauge Canvas", 12);
  auto& gauge = canvas.gameObject().AddComponent<PhysiqueRank>();
  RectTransform& gaugeArea = Stretch("Rank Gauge Fold", canvas.transform());
  ScreenFold& fold = Fold(gaugeArea, kResultCut);
  auto& follow = canvas.gameObject().AddComponent<GaugeFold>();
  follow.fold = &fold;
  engine::Ref<GaugeFold> followRef = &follow;
  fold.folds = [followRef] { return followRef && followRef->folded(); };
  RectTransform& panel = Element("Rank Gauge", fold.lower->transform(),
                                 {kGaugeRect.x, kGaugeRect.y - kResultCut, kGaugeRect.width, kGaugeRect.height});
  follow.gauge = &panel;
  gauge.panel = &panel.gameObject();
  Picture(panel, "panel", kPanel, Image::Type::Sliced);

  RectTransform& icon = Element("Rank Icon", panel.transform(), {16, 8, 134, 134});
  gauge.rankIcon = &Picture(icon, "rank_00");
  gauge.rankIcon->preserveAspect = true;
  RectTransform& name = Element("Rank Name", panel.transform(), {170, 14, 420, 56});
  engine::Text& rankName = Label(name, "", 40, pal::kSnow, TextAnchor::MiddleLeft);

  RectTransform& bar = Element("Bar", panel.transform(), {170, 80, 580, 46});
  Picture(bar, "gauge_bg", Color::white(), Image::Type::Sliced);
  RectTransform& fillRect = Stretch("Fill", bar.transform(), 5);
  Image& fill = Picture(fillRect, "gauge_fill", Color(0.40f, 0.86f, 0.38f, 1), Image::Type::Filled);
  fill.fillMethod = Image::FillMethod::Horizontal;
  fill.fillOrigin = 0;
  gauge.gauge = &fill;

  // "40 / 80" at the bar's right end, above it.
  RectTransform& now = Element("Now", panel.transform(), {560, 14, 90, 56});
  gauge.nowExpText = &Label(now, "0", 38, Color(1.0f, 0.86f, 0.30f, 1), TextAnchor::MiddleRight);
  RectTransform& slash = Element("Slash", panel.transform(), {650, 14, 24, 56});
  Label(slash, "/", 38, pal::kSnow);
  RectTransform& need = Element("Need", panel.transform(), {674, 14, 90, 56});
  gauge.requreExpText = &Label(need, "0", 38, pal::kSnow, TextAnchor::MiddleLeft);

  auto& look = canvas.gameObject().AddComponent<GaugeRankLook>();
  look.gauge = &gauge;
  look.name = &rankName;
}

void BuildVictoryOverlay() {
  // The confetti on a canvas of its own: it goes on raining over the result screen.
  RectTransform& confettiCanvas = ScreenCanvas("Confetti Canvas", 14);
  RectTransform& area = Stretch("Confetti", confettiCanvas.transform());
  auto& confetti = area.gameObject().AddComponent<ConfettiBurst>();
  confetti.colors = {Color(1.0f, 0.36f, 0.42f), Color(1.0f, 0.80f, 0.20f), Color(0.36f, 0.80f, 0.40f),
                     Color(0.36f, 0.66f, 0.96f), Color(0.76f, 0.50f, 0.96f), Color(1, 1, 1)};
  const char* shapes[] = {"confetti_rect", "confetti_circle", "confetti_star", "confetti_ribbon"};
  for (int i = 0; i < 72; ++i) {
    const float size = 26.0f + static_cast<float>((i * 7) % 20);
    RectTransform& piece = Anchored("Piece", area.transform(), {0.5f, 0.5f}, {0, 0}, {size, size});
    Image& image = Picture(piece, shapes[i % 4]);
    image.preserveAspect = true;
    confetti.pieces.emplace_back(&image);
    piece.gameObject().SetActive(false);
  }

  RectTransform& canvas = ScreenCanvas("Victory Canvas", 13);
  auto& success = canvas.gameObject().AddComponent<GUIGameSuccess>();
  success.Confetti = &confetti;
  RectTransform& panel = Stretch("Victory Panel", canvas.transform());
  success.panel = &panel.gameObject();

  RectTransform& header = Anchored("Header", panel.transform(), {0.5f, 0.5f}, {0, 470}, {900, 520});
  success.HeaderTransform = &header.transform();
  success.HeaderCanvasGroup = &header.gameObject().AddComponent<engine::CanvasGroup>();
  RectTransform& rays = Anchored("Rays", header.transform(), {0.5f, 0.5f}, {0, 40}, {900, 900});
  Picture(rays, "rays", Color(1.0f, 0.88f, 0.40f, 0.55f)).preserveAspect = true;
  RectTransform& trophy = Anchored("Trophy", header.transform(), {0.5f, 0.5f}, {0, 110}, {260, 260});
  Picture(trophy, "trophy").preserveAspect = true;
  RectTransform& ribbon = Anchored("Ribbon", header.transform(), {0.5f, 0.5f}, {0, -130}, {820, 190});
  Picture(ribbon, "ribbon", Color(1.0f, 0.70f, 0.16f, 1), Image::Type::Sliced);
  RectTransform& text = Anchored("Title", ribbon.transform(), {0.5f, 0.5f}, {0, 14}, {700, 130});
  ShadowLabel(text, Tr("VICTORY"), 110, pal::kSnow, Color(0.55f, 0.25f, 0.02f, 0.7f));
}

void BuildResultScreen(HoldBigBallActor* player) {
  engine::Scene* scene = engine::Scene::Active();
  if (PlayCamState* cams = scene ? scene->FindObjectOfType<PlayCamState>() : nullptr) cams->KillCamShift = KillCamShift;
  RectTransform& canvas = ScreenCanvas("Result Canvas", 11);
  auto& result = canvas.gameObject().AddComponent<GUIGameResult>();
  result.player = player;
  result.orderColor = kOrderColors;
  result.HeaderImageTop3 = SpriteNamed("ribbon");
  result.HeaderImageUnder4 = SpriteNamed("panel");
  result.rowTemplate = engine::Prefab("Ranking Row", BuildRow);
  result.starTemplate = engine::Prefab("Star", BuildStar);

  RectTransform& panel = Stretch("Result Panel", canvas.transform());
  result.panel = &panel.gameObject();

  // Won: the ranking over a dimmed field.
  RectTransform& top = Stretch("Ranking View", panel.transform(), -4);
  result.UIforTop = &top.gameObject();
  Picture(top, "white", pal::kDim);
  ScreenFold& topFold = Fold(Stretch("Ranking Fold", top.transform(), 4), kResultCut);
  RectTransform& list = Element("Ranking", topFold.upper->transform(), {70, 300, 940, 760});
  Picture(list, "panel", kPanel, Image::Type::Sliced);
  RectTransform& rows = Stretch("Rows", list.transform(), 22);
  auto& column = rows.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  column.spacing = 6;
  column.childControlWidth = column.childControlHeight = true;
  column.childForceExpandWidth = column.childForceExpandHeight = true;
  result.orderListBase = &rows.transform();

  // Knocked out: the kill camera above, the numbers over a dim that rises softly from the bottom
  // edge, across the whole width in either orientation.
  RectTransform& under = Stretch("Kill Camera View", panel.transform(), -4);
  under.anchorMax = {1, 0.75f};
  result.UIforUnder2 = &under.gameObject();
  Picture(under, "fade", pal::kDim);

  // Above the cut the place (and the ranking, on its own view); below it this match's numbers
  // and the buttons.
  ScreenFold& fold = Fold(Stretch("Result Fold", panel.transform()), kResultCut);
  engine::Transform& upper = fold.upper->transform();
  engine::Transform& lower = fold.lower->transform();
  auto below = [](engine::Rect r) { return engine::Rect{r.x, r.y - kResultCut, r.width, r.height}; };

  // The player's place.
  RectTransform& header = Element("Place", upper, kPlaceRect);
  result.OrderHeaderBase = &Picture(header, "ribbon", kOrderColors[0], Image::Type::Sliced);
  RectTransform& place = Element("Place Text", header.transform(), {50, 14, 600, 130});
  result.OrderHeaderText = &ShadowLabel(place, "", 110, pal::kSnow, kShadow);

  // This match: experience, kills, who knocked the player out.
  RectTransform& card = Element("Summary", lower, below({150, 1080, 780, 150}));
  Picture(card, "panel", kPanel, Image::Type::Sliced);
  RectTransform& star = Element("Star", card.transform(), {30, 22, 80, 80});
  Picture(star, "star").preserveAspect = true;
  RectTransform& exp = Anchored("Exp", card.transform(), {0, 1}, {220, -62}, {220, 80});
  result.ExpText = &Label(exp, "", 62, Color(1.0f, 0.86f, 0.30f, 1), TextAnchor::MiddleLeft);
  RectTransform& kills = Element("Kills", card.transform(), {330, 18, 410, 80});
  result.KillCount = &Label(kills, "", 48, pal::kSnow, TextAnchor::MiddleRight);
  RectTransform& killer = Element("Killer", card.transform(), {30, 98, 720, 46});
  result.PlayerKillerName = &Label(killer, "", 34, Color(1.0f, 0.70f, 0.66f, 1), TextAnchor::MiddleCenter);

  // The stars fly over the gauge's canvas.
  RectTransform& stars = Stretch("Stars", panel.transform());
  auto& starsCanvas = stars.gameObject().AddComponent<engine::Canvas>();
  starsCanvas.overrideSorting = true;
  starsCanvas.sortOrder = 15;
  result.starParent = &stars.transform();

  QelGUI::GUIBtnEffect& next =
      CaptionButton("Continue Button", lower, below({240, 1545, 600, 190}), "CONTINUE", pal::kGo, pal::kGoDeep);
  next.onClick.Subscribe(result, [&result] { result.OnClickContinueButton(); });
  next.gameObject().AddComponent<ScreenNavigator::DefaultButton>();
  next.gameObject().AddComponent<ScreenNavigator::BackButton>();
  result.ContinueButton = &next;

  // Hidden here; the roulette screen shows it.
  QelGUI::GUIBtnEffect& roulette =
      CaptionButton("Roulette Button", lower, below({880, 1575, 160, 160}), "ROULETTE", pal::kWarm, pal::kWarmDeep, 34);
  result.RewardRouletteButton = &roulette;
  // The caption under the wheel's picture, not behind it.
  engine::Transform* cap = roulette.transform().Find("Cap");
  engine::Transform* face = cap ? cap->Find("Face") : nullptr;
  if (engine::Transform* caption = face ? face->Find("Label") : nullptr) {
    auto& rt = *caption->gameObject().GetComponent<RectTransform>();
    rt.anchorMax = {1, 0};
    rt.setOffsetMin({4, 0});
    rt.setOffsetMax({-4, 36});
  }
  RectTransform& wheel = Anchored("Wheel", roulette.transform(), {0.5f, 0.5f}, {0, 24}, {84, 84});
  Picture(wheel, "roulette").preserveAspect = true;
  result.RouletteButotnIcon = &wheel.transform();
}

void BuildRankUpView() {
  RectTransform& canvas = ScreenCanvas("Rank Up Canvas", 16);
  auto& rankUp = canvas.gameObject().AddComponent<GUIRankUpView>();

  RectTransform& blind = Stretch("Rank Up Blind", canvas.transform(), -4);
  Picture(blind, "white", pal::kDim).raycastTarget = true;
  rankUp.BlindForRankUpView = &blind.gameObject().AddComponent<engine::CanvasGroup>();

  RectTransform& view = Anchored("Rank Up View", canvas.transform(), {0.5f, 0.5f}, {0, 60}, {820, 980});
  rankUp.view = &view.transform();
  RectTransform& rays = Anchored("Rays", view.transform(), {0.5f, 0.5f}, {0, 80}, {1000, 1000});
  Picture(rays, "rays", Color(1.0f, 0.90f, 0.50f, 0.45f)).preserveAspect = true;
  RectTransform& card = Stretch("Card", view.transform(), 0);
  card.setOffsetMin({0, 0});
  card.setOffsetMax({0, -120});
  Picture(card, "dialog_frame", Color::white(), Image::Type::Sliced);

  RectTransform& ribbon = Anchored("Ribbon", view.transform(), {0.5f, 1}, {0, -70}, {760, 170});
  Picture(ribbon, "ribbon", pal::kSky, Image::Type::Sliced);
  RectTransform& title = Anchored("Title", ribbon.transform(), {0.5f, 0.5f}, {0, 12}, {640, 120});
  ShadowLabel(title, Tr("RANKUP"), 90, pal::kSnow, kShadow);

  // The icon slides through a window that hides it beyond its edges.
  RectTransform& window = Anchored("Icon Window", view.transform(), {0.5f, 0.5f}, {0, 90}, {560, 380});
  window.gameObject().AddComponent<engine::RectMask2D>();
  RectTransform& icon = Anchored("Rank Icon", window.transform(), {0.5f, 0.5f}, {0, 0}, {360, 360});
  rankUp.RankIconOfRankUp = &Picture(icon, "rank_00");
  rankUp.RankIconOfRankUp->preserveAspect = true;
  RectTransform& name = Anchored("Rank Name", view.transform(), {0.5f, 0.5f}, {0, -150}, {700, 100});
  rankUp.rankNameText = &Label(name, "", 72, pal::kInk);

  QelGUI::GUIBtnEffect& close = CaptionButton("Rank Up Close Button", view.transform(), {160, 770, 500, 160},
                                              "CONTINUE", pal::kGo, pal::kGoDeep, 66);
  close.onClick.Subscribe(rankUp, [&rankUp] { rankUp.OnClickCloseRankUp(); });
  close.gameObject().AddComponent<ScreenNavigator::DefaultButton>();
  close.gameObject().AddComponent<ScreenNavigator::BackButton>();
}

}  // namespace content::screens

namespace content {

void BuildMatchScreens(HoldBigBallActor* player, engine::Camera* camera) {
  screens::BuildHud(player, camera);
  screens::BuildRankGauge();
  screens::BuildVictoryOverlay();
  screens::BuildResultScreen(player);
  screens::BuildRankUpView();
  screens::BuildRouletteScreen(player);
}

}  // namespace content

#include <algorithm>

#include "content/screens/ScreenParts.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "content/screens/Screens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModelView.h"
#include "gui/GUIRivalMatch.h"
#include "match/HoltPlayManager.h"

namespace content::screens {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::TextAnchor;
namespace pal = palette;

namespace {

constexpr int kColumns = 5;
constexpr float kSlotWidth = 190, kSlotHeight = 290, kSlotGap = 12;
constexpr float kSlotsTop = 330;
constexpr float kLineHeight = 58;
constexpr float kGaugeBottom = 1390;  // where the rank gauge ends on the reference

}  // namespace

void BuildMatchingScreen(HoldBigBallActor* player) {
  RectTransform& canvas = ScreenCanvas("Matching Canvas", 30);
  auto& matching = canvas.gameObject().AddComponent<GUIRivalMatch>();
  matching.Player = player;
  RectTransform& panel = Stretch("Matching Panel", canvas.transform(), -4);
  matching.panel = &panel.gameObject();
  Picture(panel, "white", Color(0.05f, 0.10f, 0.22f, 0.55f)).raycastTarget = true;

  const HoltPlayManager* match = HoltPlayManager::Instance();
  const int fighters = match ? match->PlayerNum() : 10;
  const int rows = (fighters + kColumns - 1) / kColumns;
  const float linesTop = kSlotsTop + rows * (kSlotHeight + kSlotGap) + 30;

  // The dim covers the whole screen; what it shows keeps clear of a phone's cut-outs, the
  // ribbon and the slots above the cut, the joined list below it (beside them in landscape).
  const float cut = std::max(kMatchingCut, linesTop - 24);
  ScreenFold& fold = Fold(Stretch("Matching Fold", panel.transform(), 4), cut);
  engine::Transform& upper = fold.upper->transform();
  engine::Transform& lower = fold.lower->transform();
  RectTransform& ribbon = Element("Ribbon", upper, {140, 120, 800, 170});
  Picture(ribbon, "ribbon", pal::kSky, Image::Type::Sliced);
  Label(Element("Title", ribbon.transform(), {50, 18, 700, 112}), Tr("MATCHING"), 60, pal::kSnow);

  RectTransform& slots = Element("Slots", upper, {0, kSlotsTop, 1080, rows * (kSlotHeight + kSlotGap)});
  matching.matchingPlayersBase = &slots.transform();
  // Each new slot takes the next cell of the grid, row by row.
  auto* slotsParent = &slots.transform();
  matching.matchingPlayerObj = engine::Prefab("Fighter Slot", [slotsParent](engine::GameObject& root) {
    const int index = slotsParent->childCount() - 1;
    const int row = index / kColumns, column = index % kColumns;
    auto& rt = root.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = {kSlotWidth, kSlotHeight};
    const float rowWidth = kColumns * kSlotWidth + (kColumns - 1) * kSlotGap;
    const float x0 = (kWidth - rowWidth) / 2;
    rt.setAnchoredPosition({x0 + column * (kSlotWidth + kSlotGap) + kSlotWidth / 2,
                            -(row * (kSlotHeight + kSlotGap) + kSlotHeight / 2)});
    Picture(*root.GetComponent<RectTransform>(), "card", Color(1, 1, 1, 0.95f), Image::Type::Sliced);
    // The first image below the root is the rank icon.
    RectTransform& rank = Element("Rank", root.transform(), {40, 180, 110, 110});
    Picture(rank, "rank_00").preserveAspect = true;
    // The model stands on the rectangle's middle: its feet above the rank icon.
    RectTransform& stage = Element("Model", root.transform(), {10, 0, kSlotWidth - 20, 350});
    auto& view = stage.gameObject().AddComponent<engine::UiModelView>();
    view.pixelsPerUnit = 95;
  });

  // A card under the lines: the title's rank gauge stays up until the countdown, behind them,
  // however few the lines are (the gauge's place is below the cut as well).
  const float cardTop = linesTop - 24;
  const float cardHeight = std::max(fighters * kLineHeight + 48, kGaugeBottom + 20 - cardTop);
  RectTransform& card = Element("Joined Card", lower, {100, cardTop - cut, 880, cardHeight});
  Picture(card, "panel", Color(0.07f, 0.13f, 0.27f, 1), Image::Type::Sliced);
  RectTransform& lines = Element("Joined", lower, {140, linesTop - cut, 800, fighters * kLineHeight});
  matching.joinedPlayerNameBase = &lines.transform();
  auto* linesParent = &lines.transform();
  matching.joinedPlayerNameText = engine::Prefab("Joined Line", [linesParent](engine::GameObject& root) {
    const int index = linesParent->childCount() - 1;
    auto& rt = root.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.pivot = {0, 1};
    rt.sizeDelta = {800, kLineHeight};
    rt.setAnchoredPosition({0, -index * kLineHeight});
    auto& text = root.AddComponent<engine::Text>();
    text.fontSize = 42;
    text.color = pal::kSnow;
    text.alignment = TextAnchor::MiddleCenter;
    text.fontStyle = engine::FontStyle::Bold;
    text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    // At a larger text size the line grows only as far as its row allows; a size that did not
    // fit the row would leave the line out altogether.
    text.resizeTextForBestFit = true;
    text.resizeTextMaxSize = 42;
    text.resizeTextMinSize = 24;
    text.raycastTarget = false;
  });
}

}  // namespace content::screens

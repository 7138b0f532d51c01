#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/player/NewbieDirHelper.h"
#include "content/screens/MatchScreens.h"
#include "content/screens/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/GUICountDown.h"
#include "gui/InGameGUI.h"
#include "gui/NameGlyphs.h"
#include "gui/PlayNameAnchorLabel.h"

namespace content::screens {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::TextAnchor;
namespace pal = palette;

namespace {

constexpr Color kPlate{0.05f, 0.10f, 0.22f, 0.62f};  // under labels over the world
constexpr int kHudOrder = 5;

// The HUD over the world keeps the size it has in portrait when the window lies on its side: its
// reference turns with the window, so the counter and the labels are measured against the short
// side either way and the width is left to the field, instead of the whole HUD shrinking to a
// portrait strip's height.
class HudFit : public engine::Component {
 protected:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit() {
    auto* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    const bool lying = engine::Screen::width() > engine::Screen::height();
    const engine::Vector2 reference = lying ? engine::Vector2{kHeight, kWidth} : engine::Vector2{kWidth, kHeight};
    if (scaler->referenceResolution != reference) scaler->referenceResolution = reference;
  }
};

// A name over a fighter: the rank icon at the left of a dark plate with the name in white.
void BuildNameLabel(GameObject& root) {
  auto& rt = root.AddComponent<RectTransform>();
  rt.sizeDelta = {330, 84};
  rt.pivot = {0.5f, 0.0f};  // stands on the point above the fighter
  auto& label = root.AddComponent<PlayNameAnchorLabel>();
  root.AddComponent<engine::CanvasGroup>();  // the HUD fades a label that finds no clear place
  RectTransform& plate = Element("Plate", root.transform(), {40, 14, 290, 62});
  Picture(plate, "panel", kPlate, Image::Type::Sliced);
  RectTransform& name = Element("Name", plate.transform(), {40, 4, 240, 54});
  label.text = &Label(name, "", 36, pal::kSnow);
  // The names draw after every plate and icon, all in one go, however the labels of a crowd
  // overlap: otherwise each overlap costs two more draws.
  auto& names = name.gameObject().AddComponent<engine::Canvas>();
  names.overrideSorting = true;
  names.sortOrder = kHudOrder;
  RectTransform& icon = Element("Rank", root.transform(), {0, 0, 84, 84});
  Image& iconImage = Picture(icon, "rank_00");
  iconImage.preserveAspect = true;
  label.rankIcon = &iconImage;
}

// Shows the name of a pointer's text upright, inward from the pointer's tip, inside the safe
// area: the pointer turns toward its rival, the name under it must not.
class UprightName : public engine::Component {
 public:
  engine::Ref<engine::Text> source;  // "▲" and the name, on the turning pointer
  engine::Ref<engine::Text> shown;
  // The HUD's boxes (the kill counter, its "+N") the name keeps clear of, while they show.
  std::vector<engine::Ref<RectTransform>> avoid;
  static constexpr float kClearance = 6;  // canvas units between the name and such a box
  static constexpr float kPastTip = 104;  // the arrow and the "▲" reach this far in, canvas units

 protected:
  bool LabelShown() const {
    const auto* pointer = GetComponent<NewbieDirHelper>();
    InGameGUI* hud = InGameGUI::IsInstantiated() ? InGameGUI::Instance() : nullptr;
    if (!pointer || !pointer->target || !hud) return false;
    const PlayNameAnchorLabel* label = hud->LabelOf(pointer->target.get());
    return label && label->transform().position().x > PlayNameAnchorLabel::kGonePosition.x / 2;
  }

  // `at`, the middle of a box `hw` by `hh` (half sizes, pixels), moved out of any HUD box it
  // would sit on: by the shortest way that `inside` leaves where it is, so that it stays as near
  // as it can. Twice, for a way out of one box into the other.
  engine::Vector3 OutOfBoxes(engine::Vector3 at, float hw, float hh, float scale,
                             const std::function<engine::Vector3(engine::Vector3)>& inside) const {
    const float gap = kClearance * scale;
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto& box : avoid) {
        if (!box || !box->gameObject().activeInHierarchy()) continue;
        engine::Vector3 c[4];
        box->GetWorldCorners(c);
        const float x0 = std::min(c[0].x, c[2].x) - gap, x1 = std::max(c[0].x, c[2].x) + gap;
        const float y0 = std::min(c[0].y, c[2].y) - gap, y1 = std::max(c[0].y, c[2].y) + gap;
        if (at.x + hw <= x0 || at.x - hw >= x1 || at.y + hh <= y0 || at.y - hh >= y1) continue;
        const engine::Vector3 ways[] = {{x0 - hw, at.y, 0}, {x1 + hw, at.y, 0}, {at.x, y0 - hh, 0}, {at.x, y1 + hh, 0}};
        engine::Vector3 best = at;
        float bestMove = 1e9f;
        for (const engine::Vector3& way : ways) {
          const engine::Vector3 kept = inside(way);
          if (std::abs(kept.x - way.x) > 0.5f || std::abs(kept.y - way.y) > 0.5f) continue;  // off the screen
          const float move = std::abs(way.x - at.x) + std::abs(way.y - at.y);
          if (move < bestMove) {
            bestMove = move;
            best = way;
          }
        }
        at = best;
      }
    }
    return at;
  }

  // The pointer's tip stays inside the safe area (at the cut-outs' edge rather than the
  // screen's) and its arrow off the HUD's boxes, as its name does; parked off the screen, it
  // stays there. Run as soon as the pointers are placed, before the labels keep clear of them.
  void KeepTipClear() {
    engine::Transform& pointer = transform();
    const float scale = pointer.lossyScale().x;
    const engine::Vector3 tip = pointer.position();
    const bool onScreen = tip.x >= 0 && tip.y >= 0 && tip.x <= static_cast<float>(engine::Screen::width()) &&
                          tip.y <= static_cast<float>(engine::Screen::height());
    if (!onScreen || !(scale > 0)) return;
    const engine::Rect area = engine::Screen::safeArea();
    auto inside = [&area](engine::Vector3 p) {
      p.x = std::clamp(p.x, area.x, std::max(area.x, area.x + area.width));
      p.y = std::clamp(p.y, area.y, std::max(area.y, area.y + area.height));
      return p;
    };
    // The arrow and its "▲" reach kPastTip in from the tip: a square about their middle stands
    // for them.
    const engine::Vector3 at = inside(tip);
    const engine::Vector3 ahead = pointer.TransformDirection({0, -1, 0});
    const float half = kPastTip / 2 * scale;
    const float len = std::hypot(ahead.x, ahead.y);
    const engine::Vector3 toMiddle = len > 0 ? engine::Vector3{ahead.x / len * half, ahead.y / len * half, 0} : engine::Vector3{};
    const engine::Vector3 middle{at.x + toMiddle.x, at.y + toMiddle.y, 0};
    const engine::Vector3 moved = OutOfBoxes(middle, half, half, scale, [&](engine::Vector3 p) {
      const engine::Vector3 q = inside({p.x - toMiddle.x, p.y - toMiddle.y, 0});
      return engine::Vector3{q.x + toMiddle.x, q.y + toMiddle.y, 0};
    });
    const engine::Vector3 kept{moved.x - toMiddle.x, moved.y - toMiddle.y, 0};
    if (kept.x != tip.x || kept.y != tip.y) pointer.setPosition(kept);
  }

  // The name labels keep clear of the pointers' names and their "▲" as well.
  void Start() override {
    InGameGUI* hud = InGameGUI::IsInstantiated() ? InGameGUI::Instance() : nullptr;
    if (!hud) return;
    hud->OnMarkersPlaced.Subscribe(*this, [this] { KeepTipClear(); });
    for (const engine::Ref<engine::Text>& text : {shown, source}) {
      if (text && text->rectTransform()) hud->keepClear.emplace_back(text->rectTransform());
    }
  }

  void LateUpdate() override {
    engine::Text* from = source.get();
    engine::Text* to = shown.get();
    if (!from || !to) return;
    const std::size_t line = from->text.find('\n');
    std::string name = line == std::string::npos ? from->text : from->text.substr(line + 1);
    // A rival near the edge may still have its name label on the screen: the name shows once.
    if (LabelShown()) name.clear();
    if (to->text != name) to->text = name;
    to->color = from->color;
    engine::Transform& t = to->transform();
    engine::Transform& pointer = transform();
    const auto* rt = to->rectTransform();
    const float scale = pointer.lossyScale().x;
    // Past the arrow and its "▲", by as much as the name reaches toward them in that direction.
    const engine::Vector3 tipAt = pointer.position();
    const engine::Vector3 ahead = pointer.TransformPoint({0, -1, 0});
    engine::Vector2 inward{ahead.x - tipAt.x, ahead.y - tipAt.y};
    const float length = inward.magnitude();
    if (length > 0) inward = {inward.x / length, inward.y / length};
    const float reach = rt ? std::abs(inward.x) * rt->sizeDelta.x / 2 + std::abs(inward.y) * rt->sizeDelta.y / 2 : 0;
    const float distance = (kPastTip + reach) * scale;
    engine::Vector3 at{tipAt.x + inward.x * distance, tipAt.y + inward.y * distance, 0};
    // A pointer parked off the screen (its rival is in sight, or gone) keeps its name there.
    const engine::Vector3 tip = pointer.position();
    const bool onScreen = tip.x >= 0 && tip.y >= 0 && tip.x <= static_cast<float>(engine::Screen::width()) &&
                          tip.y <= static_cast<float>(engine::Screen::height());
    if (rt && scale > 0 && onScreen) {
      const engine::Rect area = engine::Screen::safeArea();
      const float hw = rt->sizeDelta.x * scale / 2, hh = rt->sizeDelta.y * scale / 2;
      auto inside = [&](engine::Vector3 p) {
        p.x = std::clamp(p.x, area.x + hw, std::max(area.x + hw, area.x + area.width - hw));
        p.y = std::clamp(p.y, area.y + hh, std::max(area.y + hh, area.y + area.height - hh));
        return p;
      };
      at = inside(at);
      at = OutOfBoxes(at, hw, hh, scale, inside);
    }
    t.setPosition(at);
    t.setRotation(engine::Quaternion::identity());
  }
};

// An edge pointer: a white arrow tip turned toward the rival, with its "▲" under it; the tip is
// the element's pivot, so the pointer stays inside the screen's edge. The rival's name stands
// upright beside it.
void BuildMarker(GameObject& root, const std::vector<engine::Ref<RectTransform>>& avoid) {
  auto& rt = root.AddComponent<RectTransform>();
  rt.sizeDelta = {150, 150};
  rt.pivot = {0.5f, 1.0f};
  auto& marker = root.AddComponent<NewbieDirHelper>();
  RectTransform& arrow = Element("Arrow", root.transform(), {45, 6, 60, 60});
  Picture(arrow, "pointer", Color(1, 1, 1, 0.95f)).preserveAspect = true;
  // The pointer's text, one line high: its first line, the "▲", turns with the pointer. The box
  // holds that line also at the largest text size, and never two.
  RectTransform& tip = Element("Tip", root.transform(), {45, 54, 60, 58});
  engine::Text& text = Label(tip, "", 28, pal::kSnow);
  text.alignment = TextAnchor::UpperCenter;
  text.resizeTextForBestFit = false;
  text.verticalOverflow = engine::VerticalWrapMode::Truncate;
  text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  marker.nameText = &text;
  RectTransform& name = Anchored("Name", root.transform(), {0.5f, 1}, {0, -UprightName::kPastTip - 22}, {220, 44});
  engine::Text& upright = Label(name, "", 28, pal::kSnow);
  auto& keep = root.AddComponent<UprightName>();
  keep.source = &text;
  keep.shown = &upright;
  keep.avoid = avoid;
  gui::NameGlyphs::Add("pointer name", upright);
  // Drawn with the labels' names, so that pointers crowding an edge cost no extra draws.
  for (RectTransform* part : {&tip, &name}) {
    auto& names = part->gameObject().AddComponent<engine::Canvas>();
    names.overrideSorting = true;
    names.sortOrder = kHudOrder;
  }
}

}  // namespace

void BuildHud(HoldBigBallActor* player, engine::Camera* camera) {
  RectTransform& canvas = ScreenCanvas("HUD Canvas", kHudOrder);
  canvas.gameObject().AddComponent<HudFit>();
  auto& hud = canvas.gameObject().AddComponent<InGameGUI>();
  hud.player = player;
  hud.Camera = camera;
  RectTransform& panel = Stretch("HUD Panel", canvas.transform());
  hud.panel = &panel.gameObject();
  // Labels under everything else of the HUD, so the counter stays readable over a crowd.
  RectTransform& labels = Stretch("Labels", panel.transform());
  hud.labelParent = &labels.transform();
  hud.labelTemplate = engine::Prefab("Name Label", BuildNameLabel);

  // Over the labels' names as well: the counter and the "+N" under it, clear of a phone's
  // cut-outs (the labels follow their fighters and keep inside by themselves).
  RectTransform& top = SafeArea("Counter Layer", panel.transform());
  auto& topCanvas = top.gameObject().AddComponent<engine::Canvas>();
  topCanvas.overrideSorting = true;
  topCanvas.sortOrder = kHudOrder + 1;

  // The kill counter, top centre.
  RectTransform& counter = Anchored("Kill Counter", top.transform(), {0.5f, 1}, {0, -110}, {460, 110});
  Picture(counter, "panel", kPlate, Image::Type::Sliced);
  RectTransform& skull = Element("Icon", counter.transform(), {28, 14, 82, 82});
  Picture(skull, "icon_kill").preserveAspect = true;
  RectTransform& count = Element("Count", counter.transform(), {120, 8, 320, 94});
  hud.killCountText = &Label(count, "", 54, pal::kSnow, TextAnchor::MiddleLeft);

  // "+N" under the counter.
  RectTransform& popup = Anchored("Kill Popup", top.transform(), {0.5f, 1}, {0, -260}, {420, 170});
  engine::Text& plus = Label(popup, "+1", 130, Color(1.0f, 0.82f, 0.20f, 1));
  plus.resizeTextForBestFit = false;
  hud.scaleUpText = &plus;

  // The pointers' names keep clear of the counter and its "+N".
  const std::vector<engine::Ref<RectTransform>> boxes = {&counter, &popup};
  hud.markerTemplate = engine::Prefab("Rival Pointer", [boxes](GameObject& root) { BuildMarker(root, boxes); });

  // The name labels keep clear of the counter, its "+N" and the countdown's signs.
  hud.keepClear = {&counter, &popup};
  engine::Scene* scene = engine::Scene::Active();
  if (GUICountDown* countdown = scene ? scene->FindObjectOfType<GUICountDown>() : nullptr) {
    for (engine::Transform* sign : {countdown->ReadyText.get(), countdown->GoText.get()})
      if (auto* rect = sign ? sign->gameObject().GetComponent<RectTransform>() : nullptr) hud.keepClear.emplace_back(rect);
    if (auto* hint = countdown->TutorialViewer ? countdown->TutorialViewer->GetComponent<RectTransform>() : nullptr)
      hud.keepClear.emplace_back(hint);
  }
}

}  // namespace content::screens

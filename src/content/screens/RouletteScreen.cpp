// The reward roulette: its wheel and reward table, the reward panel, the buttons that pay a spin
// with a video, and the result screen's entry button, which this screen shows.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "content/screens/MatchScreens.h"
#include "content/screens/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/rx/Delay.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gui/GUIGameResult.h"
#include "gui/GUISpiner.h"
#include "gui/ScreenNavigator.h"
#include "gui/widgets/GUIBtnEffect.h"
#include "match/GameStateController.h"

namespace content::screens {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::TextAnchor;
namespace pal = palette;

namespace {

using GSC = GameStateController;

constexpr float kWheel = 800;  // the sectors' diameter; the rim stands out around them
constexpr float kRadius = kWheel / 2;
constexpr Color kRim{1.00f, 0.78f, 0.20f, 1};
constexpr Color kRimDeep{0.80f, 0.45f, 0.06f, 1};
constexpr Color kDivider{1.00f, 0.96f, 0.84f, 1};
constexpr Color kPointer{0.92f, 0.20f, 0.28f, 1};

// The reward table, in wheel order. Every sector pays: the least a video buys is this match's
// experience once more (x2), as much as playing the match again; a spare life (a second chance
// in the next match) comes up one spin in four; the tripled and fivefold experience are the
// spins to hope for, and tenfold the rare one to tell about. On average a spin pays about 1.65
// matches' worth of experience and a quarter of a life. The big rewards sit apart on the wheel so
// that a near miss passes by smaller ones.
struct Row {
  float probability;
  const char* textKey;
  const char* subText;
  const char* icon;
  Color base;
  Color text;
  float expMultiplier;  // 0: the row gives a spare life
};
const Row kTable[] = {
    {0.40f, "SPINEXP", "x2", "star", Color(0.36f, 0.66f, 0.96f, 1), pal::kSnow, 2},
    {0.25f, "SPINLIFE", "+1", "heart", Color(1.00f, 0.42f, 0.50f, 1), pal::kSnow, 0},
    {0.20f, "SPINEXP", "x3", "star", Color(0.35f, 0.80f, 0.36f, 1), pal::kSnow, 3},
    {0.05f, "SPINEXP", "x10", "trophy", Color(0.10f, 0.16f, 0.30f, 1), Color(1.0f, 0.86f, 0.30f, 1), 10},
    {0.10f, "SPINEXP", "x5", "star", Color(0.70f, 0.46f, 0.94f, 1), pal::kSnow, 5},
};

// Places an element so that it turns about the wheel's centre: its lower edge `inner` units from
// the centre of its parent (the sector's picture), pointing at the zero direction.
RectTransform& OnSpoke(const std::string& name, engine::Transform& parent, float inner, engine::Vector2 size) {
  RectTransform& rt = Anchored(name, parent, {0.5f, 0.5f}, {0, 0}, size);
  rt.pivot = {0.5f, -inner / size.y};
  rt.setAnchoredPosition({0, 0});
  return rt;
}

// How wide an element across the middle of a sector of `share` may be with its lower edge
// `inner` units from the centre, so that its corners stay clear of the dividers.
float WidthInside(float share, float inner) {
  const float half = std::min(share, 0.5f) * std::numbers::pi_v<float>;  // half the sector's angle
  return 2 * inner * std::tan(half) * 0.92f;
}

// The sector of a row taking `share` of the wheel. Outward from the hub: the icon, the reward's
// name, its amount in big figures at the rim. The labels grow no wider than the sector, so that
// their text fits by shrinking, and the icon no larger. A narrow sector has no width for its
// name across it: there the name and the amount run along its middle, where it is long, each
// as high as the sector is wide at its inner end.
void BuildSector(GameObject& root, float share) {
  auto& rt = root.AddComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {0, 0};
  auto& part = root.AddComponent<GUISpinnerPart>();
  RectTransform& base = Stretch("Base", root.transform());
  Image& fill = Picture(base, "circle", Color::white(), Image::Type::Filled);
  fill.fillMethod = Image::FillMethod::Radial360;
  fill.fillOrigin = static_cast<int>(Image::Origin360::Top);
  fill.fillClockwise = true;
  part.Base = &fill;
  const bool narrow = share < 0.08f;
  // The largest square about its middle whose lower corners stay inside.
  const float t = WidthInside(share, 1) / 2;
  const float iconMiddle = narrow ? 150 : 133;
  const float icon = std::min(76.0f, 2 * iconMiddle * t / (1 + t));
  RectTransform& iconAt = OnSpoke("Icon", base.transform(), iconMiddle - icon / 2, {icon, icon});
  part.icon = &Picture(iconAt, "star");
  part.icon->preserveAspect = true;
  if (narrow) {
    part.labelsAlongSpoke = true;
    // From `from` to `to` units out along the middle; the box's width is its length there.
    auto along = [&](const char* name, float from, float to, float size) -> engine::Text& {
      const float high = std::min(size * 1.1f, WidthInside(share, from));
      RectTransform& box = OnSpoke(name, base.transform(), (from + to) / 2 - high / 2, {to - from, high});
      return Label(box, "", size, pal::kSnow);
    };
    part.message = &along("Message", iconMiddle + icon / 2 + 8, 296, 40);
    part.subText = &along("Sub Text", 302, 388, 84);
    return;
  }
  RectTransform& name = OnSpoke("Message", base.transform(), 185, {std::min(190.0f, WidthInside(share, 185)), 46});
  part.message = &Label(name, "", 38, pal::kSnow);
  RectTransform& amount = OnSpoke("Sub Text", base.transform(), 245, {std::min(210.0f, WidthInside(share, 245)), 100});
  part.subText = &Label(amount, "", 84, pal::kSnow);
}

void BuildDivider(GameObject& root) {
  auto& rt = root.AddComponent<RectTransform>();
  rt.sizeDelta = {8, kRadius};
  rt.pivot = {0.5f, 0};
  Image& line = root.AddComponent<Image>();
  line.sprite = SpriteNamed("white");
  line.color = kDivider;
  line.raycastTarget = false;
}

// A pill button with a video mark and a caption: a press pays with a rewarded video.
QelGUI::GUIBtnEffect& VideoButton(const std::string& name, engine::Transform& parent, engine::Rect r,
                                  std::string_view key) {
  QelGUI::GUIBtnEffect* button = nullptr;
  ButtonParts parts = PressButton(button, name, parent, r, "button_pill", pal::kWarm, pal::kWarmDeep);
  const float h = r.height - 28;
  RectTransform& mark = Element("Video", parts.face->transform(), {26, (h - 96) / 2, 96, 96});
  Picture(mark, "video_card").preserveAspect = true;
  RectTransform& text = Element("Label", parts.face->transform(), {130, 0, r.width - 24 - 150, h});
  Label(text, Tr(key), 70, pal::kSnow);
  return *button;
}

QelGUI::GUIBtnEffect& PlainButton(const std::string& name, engine::Transform& parent, engine::Rect r,
                                  std::string_view key) {
  QelGUI::GUIBtnEffect* button = nullptr;
  ButtonParts parts = PressButton(button, name, parent, r, "button_pill", pal::kSky, pal::kSkyDeep);
  Label(Stretch("Label", parts.face->transform(), 10), Tr(key), 70, pal::kSnow);
  return *button;
}

// Shows the result screen's roulette button as the result's own continue button pops in.
class RouletteEntry : public engine::Component {
 public:
  engine::Ref<engine::Button> button;

 protected:
  void Start() override {
    GSC::Result.OnStart().Subscribe(*this, [this] {
      // The result comes up a frame after its state starts; its buttons follow.
      engine::Delay::Frames(*this, 1, [this] {
        engine::Delay::Seconds(*this, GUIGameResult::kRevealDelaySeconds, [this] {
          if (!button || !GSC::NowStateIs(GSC::Result)) return;
          engine::Transform& t = button->transform();
          t.setLocalScale(0.0f);
          engine::Tween::Scale(t, 1.0f, GUIGameResult::kButtonPopSeconds).SetEase(engine::Ease::OutBack);
          button->gameObject().SetActive(true);
        });
      });
    });
  }
};

}  // namespace

void BuildRouletteScreen(HoldBigBallActor* player) {
  RectTransform& canvas = ScreenCanvas("Roulette Canvas", 11);
  auto& spiner = canvas.gameObject().AddComponent<GUISpiner>();
  spiner.player = player;
  RectTransform& panel = Stretch("Roulette Panel", canvas.transform());
  spiner.panel = &panel.gameObject();
  Picture(Stretch("Blind", panel.transform(), -4), "white", pal::kDim).raycastTarget = true;
  // Above the cut the header and the wheel; below it the gauge's place, the notice and the
  // buttons.
  ScreenFold& fold = Fold(Stretch("Roulette Fold", panel.transform()), kRouletteCut);
  engine::Transform& upper = fold.upper->transform();
  engine::Transform& lower = fold.lower->transform();
  auto below = [](engine::Rect r) { return engine::Rect{r.x, r.y - kRouletteCut, r.width, r.height}; };

  RectTransform& header = Element("Header", upper, {190, 70, 700, 180});
  Picture(header, "ribbon", pal::kWarm, Image::Type::Sliced);
  ShadowLabel(Element("Title", header.transform(), {50, 14, 600, 120}), Tr("ROULETTETITLE"), 84, pal::kSnow,
              Color(0.55f, 0.25f, 0.02f, 0.7f));

  // The wheel, its centre 740 units below the top.
  RectTransform& wheel = Anchored("Wheel", upper, {0.5f, 1}, {0, -740}, {kWheel + 60, kWheel + 60});
  Picture(wheel, "circle", kRimDeep);
  Picture(Stretch("Rim", wheel.transform(), 10), "circle", kRim);
  RectTransform& turning = Anchored("Rotater", wheel.transform(), {0.5f, 0.5f}, {0, 0}, {kWheel, kWheel});
  spiner.rouletteRotaterBase = &turning.transform();
  spiner.dividerTemplate = engine::Prefab("Divider", BuildDivider);
  RectTransform& hub = Anchored("Hub", wheel.transform(), {0.5f, 0.5f}, {0, 0}, {150, 150});
  Picture(hub, "circle", kRimDeep);
  Picture(Stretch("Face", hub.transform(), 12), "roulette").preserveAspect = true;
  // The pointer at the wheel's zero direction, pointing in.
  RectTransform& pointer = Anchored("Pointer", wheel.transform(), {0.5f, 0.5f}, {0, kRadius + 6}, {110, 110});
  pointer.setLocalRotationZ(180);
  Picture(pointer, "pointer", kPointer).preserveAspect = true;

  for (const Row& row : kTable) {
    GUISpiner::RewardData reward;
    reward.probability = row.probability;
    reward.text = Tr(row.textKey);
    reward.subText = row.subText;
    reward.icon = SpriteNamed(row.icon);
    reward.baseColor = row.base;
    reward.textColor = row.text;
    const float share = row.probability;
    reward.sectorTemplate = engine::Prefab("Sector", [share](GameObject& root) { BuildSector(root, share); });
    GUISpiner* self = &spiner;
    if (row.expMultiplier > 0) {
      const float mul = row.expMultiplier;
      reward.action.Subscribe(spiner, [self, mul] { self->RewardOfAddExp(mul); });
    } else {
      reward.action.Subscribe(spiner, [self] { self->RewardOfAddLife(); });
    }
    spiner.rewards.push_back(std::move(reward));
  }

  // The reward won, over the wheel.
  RectTransform& view = Anchored("Reward View", upper, {0.5f, 1}, {0, -740}, {760, 640});
  spiner.RewardViewBase = &view.transform();
  RectTransform& rays = Anchored("Rays", view.transform(), {0.5f, 0.5f}, {0, 40}, {1100, 1100});
  Picture(rays, "rays", Color(1.0f, 0.90f, 0.50f, 0.6f)).preserveAspect = true;
  spiner.RewardViewLight = &rays.transform();
  Picture(Stretch("Card", view.transform()), "dialog_frame", Color::white(), Image::Type::Sliced);
  Label(Element("Caption", view.transform(), {60, 50, 640, 80}), Tr("SPINYOUGOT"), 58, pal::kSkyDeep);
  RectTransform& icon = Anchored("Icon", view.transform(), {0.5f, 0.5f}, {0, 30}, {250, 250});
  spiner.RewardViewIcon = &Picture(icon, "star");
  spiner.RewardViewIcon->preserveAspect = true;
  spiner.RewardViewName = &Label(Element("Name", view.transform(), {40, 470, 680, 110}), "", 86, pal::kInk);
  view.gameObject().SetActive(false);

  // After a press that found no video: one line in the gap between the rank gauge (drawn over
  // this screen, under the wheel) and the buttons.
  RectTransform& notice = Element("No Video Notice", lower, below({60, 1396, 960, 76}));
  Picture(notice, "panel", Color(0.05f, 0.10f, 0.22f, 0.72f), Image::Type::Sliced);
  Label(Element("Text", notice.transform(), {30, 4, 900, 68}), Tr("SPINNOVIDEO"), 42, pal::kSnow);
  notice.gameObject().SetActive(false);
  spiner.NoVideoNotice = &notice.gameObject();

  QelGUI::GUIBtnEffect& start = VideoButton("Spin Button", lower, below({240, 1480, 600, 190}), "SPINSTART");
  start.gameObject().AddComponent<ScreenNavigator::DefaultButton>();
  spiner.StartSpinButton = &start;
  QelGUI::GUIBtnEffect& again = VideoButton("Spin Again Button", lower, below({70, 1480, 500, 190}), "SPINAGAIN");
  spiner.ReSpinButton = &again;
  QelGUI::GUIBtnEffect& done = PlainButton("Roulette End Button", lower, below({610, 1480, 400, 190}), "SPINEND");
  done.gameObject().AddComponent<ScreenNavigator::DefaultButton>();
  done.gameObject().AddComponent<ScreenNavigator::BackButton>();
  spiner.EndButton = &done;

  engine::Scene* scene = engine::Scene::Active();
  GUIGameResult* result = scene ? scene->FindObjectOfType<GUIGameResult>() : nullptr;
  if (result && result->RewardRouletteButton) {
    auto& entry = canvas.gameObject().AddComponent<RouletteEntry>();
    entry.button = result->RewardRouletteButton;
  }
}

}  // namespace content::screens

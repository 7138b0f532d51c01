#include "combat/fighter/HoldBigBallActor.h"
#include "combat/player/NewbieDirHelper.h"
#include "content/screens/MatchScreens.h"
#include "content/screens/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/InGameGUI.h"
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

// A name over a fighter: the rank icon at the left of a dark plate with the name in white.
void BuildNameLabel(GameObject& root) {
  auto& rt = root.AddComponent<RectTransform>();
  rt.sizeDelta = {330, 84};
  rt.pivot = {0.5f, 0.0f};  // stands on the point above the fighter
  auto& label = root.AddComponent<PlayNameAnchorLabel>();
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

// An edge pointer: a white arrow tip with the rival's name under it, both turned toward the
// rival; the tip is the element's pivot, so the pointer stays inside the screen's edge.
void BuildMarker(GameObject& root) {
  auto& rt = root.AddComponent<RectTransform>();
  rt.sizeDelta = {150, 150};
  rt.pivot = {0.5f, 1.0f};
  auto& marker = root.AddComponent<NewbieDirHelper>();
  RectTransform& arrow = Element("Arrow", root.transform(), {45, 6, 60, 60});
  Picture(arrow, "pointer", Color(1, 1, 1, 0.95f)).preserveAspect = true;
  RectTransform& name = Element("Name", root.transform(), {-25, 50, 200, 90});
  engine::Text& text = Label(name, "", 28, pal::kSnow);
  text.alignment = TextAnchor::UpperCenter;
  marker.nameText = &text;
  // Drawn with the labels' names, so that pointers crowding an edge cost no extra draws.
  auto& names = name.gameObject().AddComponent<engine::Canvas>();
  names.overrideSorting = true;
  names.sortOrder = kHudOrder;
}

}  // namespace

void BuildHud(HoldBigBallActor* player, engine::Camera* camera) {
  RectTransform& canvas = ScreenCanvas("HUD Canvas", kHudOrder);
  auto& hud = canvas.gameObject().AddComponent<InGameGUI>();
  hud.player = player;
  hud.Camera = camera;
  RectTransform& panel = Stretch("HUD Panel", canvas.transform());
  hud.panel = &panel.gameObject();
  // Labels under everything else of the HUD, so the counter stays readable over a crowd.
  RectTransform& labels = Stretch("Labels", panel.transform());
  hud.labelParent = &labels.transform();
  hud.labelTemplate = engine::Prefab("Name Label", BuildNameLabel);
  hud.markerTemplate = engine::Prefab("Rival Pointer", BuildMarker);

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
}

}  // namespace content::screens

#include "content/screens/ScreenParts.h"
#include "content/screens/Screens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/GUICountDown.h"

namespace content::screens {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::TextAnchor;
namespace pal = palette;

namespace {
constexpr float kSignFromTop = 430;  // the signs' middle, canvas units below the top edge
}  // namespace

void BuildCountDownScreen() {
  RectTransform& canvas = ScreenCanvas("CountDown Canvas", 40);
  auto& countdown = canvas.gameObject().AddComponent<GUICountDown>();
  RectTransform& panel = Stretch("CountDown Panel", canvas.transform());
  countdown.panel = &panel.gameObject();

  constexpr Color kShadow{0.05f, 0.12f, 0.30f, 0.55f};
  // A banner behind the sign: the field below is as white as the letters.
  // High over the field: the camera looks down at the player's fighter in the middle, and its
  // name label stands above it.
  RectTransform& ready = Anchored("Ready", panel.transform(), {0.5f, 1}, {0, -kSignFromTop}, {1000, 300});
  Picture(Stretch("Ribbon", ready.transform(), 10), "ribbon", pal::kSky, Image::Type::Sliced);
  ShadowLabel(Stretch("Sign", ready.transform(), 40), Tr("READY"), 170, pal::kSnow, kShadow);
  countdown.ReadyText = &ready.transform();

  RectTransform& go = Anchored("Go", panel.transform(), {0.5f, 1}, {0, -kSignFromTop}, {1000, 340});
  RectTransform& burst = Anchored("Burst", go.transform(), {0.5f, 0.5f}, {0, 0}, {760, 760});
  Picture(burst, "rays", Color(1.0f, 0.85f, 0.35f, 0.55f)).preserveAspect = true;
  ShadowLabel(go, Tr("GO"), 260, Color(1.0f, 0.80f, 0.18f, 1), Color(0.55f, 0.20f, 0.02f, 0.7f));
  countdown.GoText = &go.transform();
  go.gameObject().SetActive(false);

  // The hint for a first match: how to steer and throw.
  RectTransform& hint = Anchored("Tutorial", panel.transform(), {0.5f, 0}, {0, 420}, {900, 260});
  Picture(hint, "panel", Color(0.05f, 0.10f, 0.22f, 0.6f), Image::Type::Sliced);
  RectTransform& hand = Element("Hand", hint.transform(), {40, 50, 150, 150});
  Picture(hand, "icon_hand").preserveAspect = true;
  Label(Element("Text", hint.transform(), {210, 30, 650, 200}), Tr("TUTORIAL"), 52, pal::kSnow, TextAnchor::MiddleLeft);
  countdown.TutorialViewer = &hint.gameObject();
}

}  // namespace content::screens

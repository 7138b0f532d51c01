#pragma once

// The pieces the game's screens are built from in code: canvases that fit any window, elements
// placed from their parent's top-left corner, pictures, labels and the game's pressable
// buttons (a base with a cap on top).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextEngine.h"

namespace engine {
class Button;
class CanvasScaler;
class GameObject;
class RectTransform;
class Text;
class Transform;
struct Sprite;
}  // namespace engine

namespace content::screens {

constexpr float kWidth = 1080, kHeight = 1920;  // the portrait reference size

// The game's palette.
namespace palette {
constexpr engine::Color kInk{0.10f, 0.16f, 0.30f, 1};       // dark navy text
constexpr engine::Color kSnow{1, 1, 1, 1};
constexpr engine::Color kSky{0.36f, 0.66f, 0.96f, 1};       // blue buttons
constexpr engine::Color kSkyDeep{0.18f, 0.42f, 0.78f, 1};
constexpr engine::Color kGo{0.35f, 0.80f, 0.36f, 1};        // the start button
constexpr engine::Color kGoDeep{0.17f, 0.55f, 0.22f, 1};
constexpr engine::Color kWarm{1.00f, 0.66f, 0.20f, 1};      // offers
constexpr engine::Color kWarmDeep{0.85f, 0.42f, 0.08f, 1};
constexpr engine::Color kOff{0.72f, 0.76f, 0.82f, 1};       // a switch or tab that is off
constexpr engine::Color kOffDeep{0.50f, 0.55f, 0.63f, 1};
constexpr engine::Color kDim{0.03f, 0.06f, 0.14f, 0.62f};   // behind a dialog
}  // namespace palette

// Keeps a scaled canvas whole on any window: a window wider than the reference shape fits the
// height, a narrower one the width.
class ScreenFit : public engine::Component {
 protected:
  void Awake() override;
  void Update() override;

 private:
  void Fit();

  int fittedWidth_ = 0, fittedHeight_ = 0;  // the window size last fitted to
};

// Fits a panel's safe-area bound again whenever the window's size or its safe area changes
// (a resized window, a front that learns the cut-outs late), not only on the first frame.
class SafeAreaFit : public engine::Component {
 protected:
  void Update() override;

 private:
  int fittedWidth_ = 0, fittedHeight_ = 0;
  engine::Rect fittedArea_{};
};

// A portrait screen in two parts, the one above a cut and the one below it: stacked as drawn
// in portrait, the upper at the top of the safe area and the lower at its bottom; side by side
// in landscape, the upper on the left, each centred in its half. Both keep inside the safe
// area, scaled down together when it is too small for them. The parts are 1080 units wide and
// their children are placed as on the portrait reference, the lower part's from the cut.
// Where the folded screens cut (units from the top of the portrait reference). The rank gauge
// shows on three of them and folds with each.
constexpr float kMatchingCut = 940, kResultCut = 1070, kRouletteCut = 1160, kSkinCut = 1190;

class ScreenFold : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> upper, lower;
  float cut = kHeight / 2;
  // When set and false, the parts stay where the portrait reference has them, unscaled (a
  // canvas shared by screens that are folded and one that is not).
  std::function<bool()> folds;

 protected:
  void LateUpdate() override;

 private:
  int fittedWidth_ = 0, fittedHeight_ = 0;
  engine::Rect fittedArea_{};
  float fittedCut_ = -1;
  int fittedFolds_ = -1;
};

// The two parts of a fold on `panel` (a full-screen element), cut `cut` units from the top of
// the portrait reference; its children go into `upper` and `lower`.
ScreenFold& Fold(engine::RectTransform& panel, float cut);

std::shared_ptr<const engine::Sprite> SpriteNamed(std::string_view name);

// A screen's root: a canvas at the reference size, drawn in `sortOrder`.
engine::RectTransform& ScreenCanvas(const std::string& name, int sortOrder);

// Placed from the parent's top-left corner: x right, y down, canvas units.
engine::RectTransform& Element(const std::string& name, engine::Transform& parent, engine::Rect r);
// Anchored at (ax, ay) of the parent (0,0 lower left .. 1,1 upper right) with its centre
// `offset` from there.
engine::RectTransform& Anchored(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                                engine::Vector2 offset, engine::Vector2 size);
engine::RectTransform& Stretch(const std::string& name, engine::Transform& parent, float inset = 0);
// Moves an element's anchor to (ax, ay) of its parent without moving it while the parent has the
// reference size: when the parent shrinks (to a safe area), the element keeps its distance from
// that point instead of from the top-left corner.
void AnchorTo(engine::RectTransform& rt, engine::Vector2 anchor);
// A full-screen child of `parent` pulled inside the screen's safe area, clear of cut-outs.
engine::RectTransform& SafeArea(const std::string& name, engine::Transform& parent);

engine::Image& Picture(engine::RectTransform& rt, std::string_view sprite, engine::Color color = engine::Color::white(),
                       engine::Image::Type type = engine::Image::Type::Simple);
engine::Text& Label(engine::RectTransform& rt, std::string text, float size, engine::Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A label in the element with a soft shadow under it, for big signs over the world.
engine::Text& ShadowLabel(engine::RectTransform& rt, std::string text, float size, engine::Color color,
                          engine::Color shadow);

// How far a button's cap stands above its base at rest (the art already shows a rim).
constexpr float kCapDepth = 8;

// The parts of a pressable button.
struct ButtonParts {
  engine::RectTransform* rect = nullptr;
  engine::Image* base = nullptr;
  engine::Image* cap = nullptr;
  engine::RectTransform* face = nullptr;  // the cap's face, where icons and labels go
};
// A pill ("button_pill") or round ("button_round") button of the given colours with a
// component T (a Button or one derived from it) on its root; the base is the target graphic,
// and a two-layer button sinks its cap (with the face on it) while held.
template <class T>
ButtonParts PressButton(T*& button, const std::string& name, engine::Transform& parent, engine::Rect r,
                        std::string_view shape, engine::Color cap, engine::Color base);
ButtonParts MakeButtonLook(engine::GameObject& root, engine::RectTransform& rt, std::string_view shape,
                           engine::Color cap, engine::Color base);

// The text of a localization key.
std::string Tr(std::string_view key);

}  // namespace content::screens

#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "gui/widgets/GUIBtnEffect.h"

namespace content::screens {

template <class T>
ButtonParts PressButton(T*& button, const std::string& name, engine::Transform& parent, engine::Rect r,
                        std::string_view shape, engine::Color cap, engine::Color base) {
  engine::RectTransform& rt = Element(name, parent, r);
  // Pivoted at its centre: the cap moves about the button's middle.
  rt.pivot = {0.5f, 0.5f};
  rt.setAnchoredPosition({r.x + r.width / 2, -(r.y + r.height / 2)});
  ButtonParts parts = MakeButtonLook(rt.gameObject(), rt, shape, cap, base);
  button = &rt.gameObject().AddComponent<T>();
  button->targetGraphic = parts.base;
  if constexpr (std::is_base_of_v<QelGUI::GUIBtnEffect, T>) {
    button->Base = parts.base;
    button->Cap = parts.cap;
    button->Depth = kCapDepth;
    button->CapDefaultPos = {0, kCapDepth, 0};
    parts.cap->transform().setLocalPosition({0, kCapDepth, 0});
  }
  return parts;
}

}  // namespace content::screens

#include "content/screens/ScreenParts.h"

#include <algorithm>

#include "base/GUISafeBound.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "gui/LangManager.h"

namespace content::screens {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

void ScreenFit::Awake() { Fit(); }
void ScreenFit::Update() { Fit(); }

// Runs each frame, so it looks at the canvas only when the window's size changed.
void ScreenFit::Fit() {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  if (w == fittedWidth_ && h == fittedHeight_) return;
  auto* scaler = GetComponent<engine::CanvasScaler>();
  if (!scaler || w <= 0 || h <= 0) return;
  fittedWidth_ = w;
  fittedHeight_ = h;
  const float wider = static_cast<float>(w) * kHeight > static_cast<float>(h) * kWidth ? 1.0f : 0.0f;
  if (scaler->matchWidthOrHeight != wider) scaler->matchWidthOrHeight = wider;
}

// The bound fits itself on its first frame; this catches the changes after it.
void SafeAreaFit::Update() {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  const Rect area = engine::Screen::safeArea();
  if (w == fittedWidth_ && h == fittedHeight_ && area == fittedArea_) return;
  fittedWidth_ = w;
  fittedHeight_ = h;
  fittedArea_ = area;
  if (auto* bound = GetComponent<QelBase::GUISafeBound>()) bound->ApplySafeArea();
}

ScreenFold& Fold(RectTransform& panel, float cut) {
  auto& fold = panel.gameObject().AddComponent<ScreenFold>();
  fold.cut = cut;
  auto part = [&panel](const char* name, float height) -> RectTransform& {
    auto& go = GameObject::Create(name, &panel.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 1};
    rt.sizeDelta = {kWidth, height};
    return rt;
  };
  fold.upper = &part("Upper", cut);
  fold.lower = &part("Lower", kHeight - cut);
  // Placed at once, so that the first frame already shows the parts where they belong.
  fold.upper->setAnchoredPosition({0, kHeight});
  fold.lower->setAnchoredPosition({0, kHeight - cut});
  return fold;
}

// Runs late in the frame, after the screens have shown or hidden their parts; looks at the
// parts only when the window, its safe area, the cut or the folding changed.
void ScreenFold::LateUpdate() {
  auto* panel = GetComponent<RectTransform>();
  RectTransform* up = upper.get();
  RectTransform* down = lower.get();
  if (!panel || !up || !down) return;
  const int w = engine::Screen::width(), h = engine::Screen::height();
  const Rect area = engine::Screen::safeArea();
  const int folded = folds ? (folds() ? 1 : 0) : 1;
  if (w == fittedWidth_ && h == fittedHeight_ && area == fittedArea_ && cut == fittedCut_ && folded == fittedFolds_) return;
  engine::Canvas* canvas = nullptr;
  for (engine::Transform* t = &transform(); t && !canvas; t = t->parent()) canvas = t->gameObject().GetComponent<engine::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 0;
  if (w <= 0 || h <= 0 || !(scale > 0)) return;
  engine::UpdateUiLayout(gameObject().scene());
  fittedWidth_ = w;
  fittedHeight_ = h;
  fittedArea_ = area;
  fittedCut_ = cut;
  fittedFolds_ = folded;
  up->sizeDelta = {kWidth, cut};
  down->sizeDelta = {kWidth, kHeight - cut};

  // The safe area in the panel's units, from its lower-left corner. The panel and the elements
  // between it and the canvas stretch over their parents, so their offsets say where it lies;
  // their world corners would not while a screen scales its content in or out.
  Vector2 origin{};
  for (const engine::Transform* t = &transform(); t && !t->gameObject().GetComponent<engine::Canvas>(); t = t->parent()) {
    if (const auto* rt = t->gameObject().GetComponent<RectTransform>()) origin = origin + rt->offsetMin();
  }
  const Rect safe{area.x / scale - origin.x, area.y / scale - origin.y, area.width / scale, area.height / scale};
  const Vector2 size = panel->size();
  if (!folded) {
    // As on the reference: from the panel's top-left corner.
    up->setAnchoredPosition({0, size.y});
    down->setAnchoredPosition({0, size.y - cut});
    up->transform().setLocalScale(1.0f);
    down->transform().setLocalScale(1.0f);
    return;
  }
  const float upperHeight = cut, lowerHeight = kHeight - cut;
  float s = 1;
  if (w > h) {
    s = std::min(safe.width / (2 * kWidth), safe.height / std::max(upperHeight, lowerHeight));
    const float left = safe.x + (safe.width - 2 * kWidth * s) / 2;
    const float middle = safe.y + safe.height / 2;
    up->setAnchoredPosition({left, middle + upperHeight * s / 2});
    down->setAnchoredPosition({left + kWidth * s, middle + lowerHeight * s / 2});
  } else {
    s = std::min({1.0f, safe.width / kWidth, safe.height / kHeight});
    const float left = safe.x + (safe.width - kWidth * s) / 2;
    up->setAnchoredPosition({left, safe.y + safe.height});
    down->setAnchoredPosition({left, safe.y + lowerHeight * s});
  }
  up->transform().setLocalScale(s);
  down->transform().setLocalScale(s);
}

std::shared_ptr<const engine::Sprite> SpriteNamed(std::string_view name) {
  const engine::SpriteAtlas* atlas = engine::Sprites::Atlas();
  const engine::Sprite* s = atlas ? atlas->Find(name) : nullptr;
  // The atlas lives for the run; the pointer is shared without ownership.
  return s ? std::shared_ptr<const engine::Sprite>(std::shared_ptr<const engine::Sprite>{}, s) : nullptr;
}

RectTransform& ScreenCanvas(const std::string& name, int sortOrder) {
  auto& root = GameObject::Create(name);
  root.AddComponent<RectTransform>();
  root.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  auto& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = {kWidth, kHeight};
  root.AddComponent<ScreenFit>();
  return *root.GetComponent<RectTransform>();
}

RectTransform& Element(const std::string& name, Transform& parent, Rect r) {
  auto& go = GameObject::Create(name, &parent);
  auto& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 1};
  rt.pivot = {0, 1};
  rt.sizeDelta = {r.width, r.height};
  rt.setAnchoredPosition({r.x, -r.y});
  return rt;
}

RectTransform& Anchored(const std::string& name, Transform& parent, Vector2 anchor, Vector2 offset, Vector2 size) {
  auto& go = GameObject::Create(name, &parent);
  auto& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = {0.5f, 0.5f};
  rt.sizeDelta = size;
  rt.setAnchoredPosition(offset);
  return rt;
}

RectTransform& Stretch(const std::string& name, Transform& parent, float inset) {
  auto& go = GameObject::Create(name, &parent);
  auto& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.setOffsetMin({inset, inset});
  rt.setOffsetMax({-inset, -inset});
  return rt;
}

void AnchorTo(RectTransform& rt, Vector2 anchor) {
  const Vector2 from = rt.anchorMin;
  const Vector2 at = rt.anchoredPosition();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.setAnchoredPosition({at.x + (from.x - anchor.x) * kWidth, at.y + (from.y - anchor.y) * kHeight});
}

RectTransform& SafeArea(const std::string& name, Transform& parent) {
  RectTransform& rt = Stretch(name, parent);
  rt.gameObject().AddComponent<QelBase::GUISafeBound>();
  rt.gameObject().AddComponent<SafeAreaFit>();
  return rt;
}

Image& Picture(RectTransform& rt, std::string_view sprite, Color color, Image::Type type) {
  auto& image = rt.gameObject().AddComponent<Image>();
  image.sprite = SpriteNamed(sprite);
  image.color = color;
  image.type = type;
  image.raycastTarget = false;
  return image;
}

engine::Text& Label(RectTransform& rt, std::string text, float size, Color color, engine::TextAnchor alignment) {
  auto& label = rt.gameObject().AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  label.fontStyle = engine::FontStyle::Bold;
  label.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  label.verticalOverflow = engine::VerticalWrapMode::Overflow;
  label.resizeTextForBestFit = true;
  label.resizeTextMaxSize = size;
  label.resizeTextMinSize = std::max(10.0f, size * 0.4f);
  label.raycastTarget = false;
  return label;
}

engine::Text& ShadowLabel(RectTransform& rt, std::string text, float size, Color color, Color shadow) {
  const float drop = std::max(3.0f, size * 0.05f);
  RectTransform& under = Stretch("Shadow", rt.transform());
  under.setOffsetMin({drop, -drop});
  under.setOffsetMax({drop, -drop});
  Label(under, text, size, shadow);
  RectTransform& over = Stretch("Text", rt.transform());
  return Label(over, std::move(text), size, color);
}

ButtonParts MakeButtonLook(GameObject& root, RectTransform& rt, std::string_view shape, Color cap, Color base) {
  ButtonParts parts;
  parts.rect = &rt;
  const std::string shapeName(shape);
  RectTransform& baseRect = Stretch("Base", root.transform());
  parts.base = &Picture(baseRect, shapeName + "_base", base, Image::Type::Sliced);
  // The base takes the pointer for the whole button.
  parts.base->raycastTarget = true;
  RectTransform& capRect = Stretch("Cap", root.transform());
  parts.cap = &Picture(capRect, shapeName + "_cap", cap, Image::Type::Sliced);
  // The cap's face sits above the 16-pixel rim the base shows under it.
  RectTransform& face = Stretch("Face", capRect.transform());
  face.setOffsetMin({12, 22});
  face.setOffsetMax({-12, -6});
  parts.face = &face;
  return parts;
}

std::string Tr(std::string_view key) {
  LangManager* lang = LangManager::GetInstance();
  return lang ? lang->GetString(key) : std::string(key);
}

}  // namespace content::screens

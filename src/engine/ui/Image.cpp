#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace engine {
namespace {

// The picture's place in its texture as 0..1, v down from the top row.
Rect SpriteUv(const Sprite& sprite) {
  if (!sprite.texture) return {0, 0, 1, 1};
  const float w = static_cast<float>(sprite.texture->width()), h = static_cast<float>(sprite.texture->height());
  return {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.width / w, sprite.rect.height / h};
}

// A point of the rectangle given as fractions (x right, y up) and the texel it shows.
struct Mapping {
  Rect position;
  Rect uv;
  Vector2 Position(Vector2 n) const { return {position.x + n.x * position.width, position.y + n.y * position.height}; }
  Vector2 Uv(Vector2 n) const { return {uv.x + n.x * uv.width, uv.y + (1 - n.y) * uv.height}; }
};

void AddPolygon(UiVertexHelper& vh, const Mapping& map, const std::vector<Vector2>& fan, Color color) {
  if (fan.size() < 3) return;
  const int first = vh.currentVertCount();
  for (Vector2 n : fan) vh.AddVert(map.Position(n), map.Uv(n), color);
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
    vh.AddTriangle(first, first + static_cast<int>(i), first + static_cast<int>(i) + 1);
  }
}

// Where a ray from the origin leaves the box (which holds the origin, perhaps on its edge).
Vector2 Exit(Vector2 box0, Vector2 box1, float angle) {
  const float dx = std::cos(angle), dy = std::sin(angle);
  constexpr float kFlat = 1e-6f;
  float t = 1e9f;
  if (dx > kFlat) t = std::min(t, box1.x / dx);
  if (dx < -kFlat) t = std::min(t, box0.x / dx);
  if (dy > kFlat) t = std::min(t, box1.y / dy);
  if (dy < -kFlat) t = std::min(t, box0.y / dy);
  return {dx * t, dy * t};
}

// The part of a box swept from angle `start` by `sweep` radians (negative: clockwise) about the
// origin, as a fan about the origin. The region is star-shaped about the origin, so the fan
// covers it exactly: the two ray exits with the box corners between them.
std::vector<Vector2> Wedge(Vector2 box0, Vector2 box1, float start, float sweep) {
  std::vector<Vector2> fan;
  const float reach = std::fabs(sweep);
  if (reach < 1e-6f) return fan;
  constexpr float kTau = 2 * Mathf::PI;
  fan.push_back({0, 0});
  fan.push_back(Exit(box0, box1, start));
  struct Corner {
    float along;
    Vector2 p;
  };
  std::vector<Corner> corners;
  for (Vector2 c : {Vector2{box0.x, box0.y}, Vector2{box1.x, box0.y}, Vector2{box1.x, box1.y}, Vector2{box0.x, box1.y}}) {
    if (c.sqrMagnitude() < 1e-12f) continue;
    float along = std::atan2(c.y, c.x) - start;
    if (sweep < 0) along = -along;
    along = std::fmod(along, kTau);
    if (along < 0) along += kTau;
    if (along > 1e-6f && along < reach - 1e-6f) corners.push_back({along, c});
  }
  std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.along < b.along; });
  for (const Corner& c : corners) fan.push_back(c.p);
  fan.push_back(Exit(box0, box1, start + sweep));
  return fan;
}

}  // namespace

const Texture2D* Image::mainTexture() const {
  if (sprite) return sprite->texture.get();
  const std::shared_ptr<const Sprite>& white = defaultWhite();
  return white ? white->texture.get() : nullptr;
}

Vector2 Image::preferredSize() const { return sprite ? sprite->size() : Vector2{}; }

void Image::SetNativeSize() {
  if (RectTransform* rt = rectTransform(); rt && sprite) {
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = sprite->size();
  }
}

bool Image::ContentChanged() {
  Fields now{sprite.get(), type, preserveAspect, fillCenter, fillMethod, fillAmount, fillClockwise, fillOrigin};
  bool changed = !built_ || !(now == last_);
  last_ = now;
  built_ = true;
  // The base records the colours: both must run.
  return Graphic::ContentChanged() || changed;
}

void Image::OnPopulateMesh(UiVertexHelper& vh) {
  if (!sprite) {
    // A plain quad of the colour (filled and simple alike cut from the white picture).
    if (type != Type::Filled) {
      Graphic::OnPopulateMesh(vh);
      return;
    }
  }
  Rect r = drawRect();
  const Color c = vertexColor();
  Rect uv{0, 0, 1, 1};
  if (sprite) {
    vh.SetTexture(sprite->texture.get());
    uv = SpriteUv(*sprite);
  } else if (const std::shared_ptr<const Sprite>& white = defaultWhite(); white && white->texture) {
    vh.SetTexture(white->texture.get());
    Rect full = SpriteUv(*white);
    uv = {full.x + full.width * 0.5f, full.y + full.height * 0.5f, 0, 0};
  } else {
    vh.SetTexture(nullptr);
  }

  if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && r.width > 0 && r.height > 0 &&
      type != Type::Sliced) {
    const float spriteRatio = sprite->rect.width / sprite->rect.height;
    const float rectRatio = r.width / r.height;
    const Vector2 pivot = rectTransform() ? rectTransform()->pivot : Vector2{0.5f, 0.5f};
    if (rectRatio > spriteRatio) {
      const float w = r.height * spriteRatio;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    } else {
      const float h = r.width / spriteRatio;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    }
  }

  const Mapping map{r, uv};
  if (type == Type::Simple || (type == Type::Sliced && !sprite)) {
    vh.AddQuad(r, uv, c);
    return;
  }

  if (type == Type::Sliced) {
    const Sprite::Border& b = sprite->border;
    if (b.left <= 0 && b.right <= 0 && b.top <= 0 && b.bottom <= 0) {
      vh.AddQuad(r, uv, c);
      return;
    }
    // Corners keep their pixel size, shrunk together when the rectangle is narrower than them.
    float left = b.left, right = b.right, bottom = b.bottom, top = b.top;
    if (left + right > r.width && left + right > 0) {
      const float f = r.width / (left + right);
      left *= f;
      right *= f;
    }
    if (bottom + top > r.height && bottom + top > 0) {
      const float f = r.height / (bottom + top);
      bottom *= f;
      top *= f;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    const float tw = sprite->texture ? static_cast<float>(sprite->texture->width()) : sprite->rect.width;
    const float th = sprite->texture ? static_cast<float>(sprite->texture->height()) : sprite->rect.height;
    const Rect& s = sprite->rect;
    const float us[4] = {s.x / tw, (s.x + b.left) / tw, (s.x + s.width - b.right) / tw, (s.x + s.width) / tw};
    // v down from the top row: the bottom of the picture has the largest v.
    const float vs[4] = {(s.y + s.height) / th, (s.y + s.height - b.bottom) / th, (s.y + b.top) / th, s.y / th};
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        if (x == 1 && y == 1 && !fillCenter) continue;
        const float w = xs[x + 1] - xs[x], h = ys[y + 1] - ys[y];
        if (w <= 0 || h <= 0) continue;
        vh.AddQuad({xs[x], ys[y], w, h}, {us[x], vs[y + 1], us[x + 1] - us[x], vs[y] - vs[y + 1]}, c);
      }
    }
    return;
  }

  // Filled.
  const float f = Mathf::Clamp01(fillAmount);
  if (f <= 0) return;
  const float sign = fillClockwise ? -1.0f : 1.0f;
  constexpr float kDeg = Mathf::Deg2Rad;
  auto addFan = [&](Vector2 centre, Vector2 box0, Vector2 box1, float start, float sweep) {
    std::vector<Vector2> fan = Wedge(box0, box1, start, sweep);
    for (Vector2& p : fan) p = p + centre;
    AddPolygon(vh, map, fan, c);
  };
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      const bool fromLeft = fillOrigin != static_cast<int>(OriginHorizontal::Right);
      const float x0 = fromLeft ? 0 : 1 - f, x1 = fromLeft ? f : 1;
      AddPolygon(vh, map, {{x0, 0}, {x0, 1}, {x1, 1}, {x1, 0}}, c);
      return;
    }
    case FillMethod::Vertical: {
      const bool fromBottom = fillOrigin != static_cast<int>(OriginVertical::Top);
      const float y0 = fromBottom ? 0 : 1 - f, y1 = fromBottom ? f : 1;
      AddPolygon(vh, map, {{0, y0}, {0, y1}, {1, y1}, {1, y0}}, c);
      return;
    }
    case FillMethod::Radial90: {
      // About a corner; 90 degrees span the rectangle whatever its aspect.
      static const Vector2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static const float kInward[4] = {45, -45, -135, 135};
      const int o = std::clamp(fillOrigin, 0, 3);
      const Vector2 centre = kCorner[o];
      const float start = (kInward[o] - sign * 45) * kDeg;
      addFan(centre, -centre, Vector2{1, 1} - centre, start, sign * f * 90 * kDeg);
      return;
    }
    case FillMethod::Radial180: {
      // About the middle of an edge; the two halves of the rectangle are quarter turns each.
      static const Vector2 kCentre[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const float kInward[4] = {90, 0, -90, 180};
      const int o = std::clamp(fillOrigin, 0, 3);
      const float start = (kInward[o] - sign * 90) * kDeg;
      // In a space where each half is a unit square, so that angles split the halves evenly.
      const Vector2 centre = kCentre[o];
      const bool acrossX = o == 0 || o == 2;
      const Vector2 stretch = acrossX ? Vector2{2, 1} : Vector2{1, 2};
      const Vector2 box0{-centre.x * stretch.x, -centre.y * stretch.y};
      const Vector2 box1{(1 - centre.x) * stretch.x, (1 - centre.y) * stretch.y};
      std::vector<Vector2> fan = Wedge(box0, box1, start, sign * f * 180 * kDeg);
      for (Vector2& p : fan) p = {centre.x + p.x / stretch.x, centre.y + p.y / stretch.y};
      AddPolygon(vh, map, fan, c);
      return;
    }
    case FillMethod::Radial360: {
      static const float kStart[4] = {-90, 0, 90, 180};
      const int o = std::clamp(fillOrigin, 0, 3);
      // About the middle, in a space where each quarter of the rectangle is a unit square.
      std::vector<Vector2> fan = Wedge({-1, -1}, {1, 1}, kStart[o] * kDeg, sign * f * 360 * kDeg);
      for (Vector2& p : fan) p = {0.5f + p.x * 0.5f, 0.5f + p.y * 0.5f};
      AddPolygon(vh, map, fan, c);
      return;
    }
  }
}

}  // namespace engine

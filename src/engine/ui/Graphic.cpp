/*
 * Gathers textured triangles for drawing and works out a graphic's colour, tint fade and default
 * quad. OnPopulateMesh chooses a texture first and then adds its quad to a UiVertexHelper, which
 * cuts one shared index list into runs, each reaching to where the next begins. Vertex colour is
 * `color` times a tint that CrossFadeColor sets up and AdvanceCrossFade moves. ContentChanged
 * compares both with the values its previous call recorded.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// ---- UiVertexHelper ----

void UiVertexHelper::Clear() {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
}

void UiVertexHelper::SetTexture(const Texture2D* texture) {
  if (!runs_.empty() && runs_.back().texture == texture) return;
  // A run that got no triangles gives way to the new one.
  if (!runs_.empty() && runs_.back().firstIndex == indices_.size()) {
    runs_.back().texture = texture;
    return;
  }
  runs_.push_back({texture, static_cast<std::uint32_t>(indices_.size())});
}

int UiVertexHelper::AddVert(Vector2 position, Vector2 uv, Color color) {
  vertices_.push_back({position, uv, color});
  return static_cast<int>(vertices_.size()) - 1;
}

void UiVertexHelper::AddTriangle(int a, int b, int c) {
  // Triangles added before SetTexture still need a run to belong to, so one with no texture is
  // opened.
  if (runs_.empty()) runs_.push_back({nullptr, static_cast<std::uint32_t>(indices_.size())});
  indices_.push_back(static_cast<std::uint32_t>(a));
  indices_.push_back(static_cast<std::uint32_t>(b));
  indices_.push_back(static_cast<std::uint32_t>(c));
}

void UiVertexHelper::AddQuad(Rect position, Rect uv, Color color) {
  const float x0 = position.x, x1 = position.x + position.width;
  const float y0 = position.y, y1 = position.y + position.height;
  const float u0 = uv.x, u1 = uv.x + uv.width;
  const float vTop = uv.y, vBottom = uv.y + uv.height;
  // Positions run y up but v runs down, so the lower edge y0 takes vBottom, the larger v.
  const int a = AddVert({x0, y0}, {u0, vBottom}, color);
  const int b = AddVert({x0, y1}, {u0, vTop}, color);
  const int c = AddVert({x1, y1}, {u1, vTop}, color);
  const int d = AddVert({x1, y0}, {u1, vBottom}, color);
  AddTriangle(a, b, c);
  AddTriangle(c, d, a);
}

// ---- Graphic ----

namespace {
std::shared_ptr<const Sprite>& DefaultWhite() {
  static std::shared_ptr<const Sprite> sprite;
  return sprite;
}
}  // namespace

void Graphic::SetDefaultWhite(std::shared_ptr<const Sprite> sprite) { DefaultWhite() = std::move(sprite); }
const std::shared_ptr<const Sprite>& Graphic::defaultWhite() { return DefaultWhite(); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Color Graphic::vertexColor() const { return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a}; }

void Graphic::CrossFadeColor(Color target, float duration) {
  if (duration <= 0) {
    tint_ = tintFrom_ = tintTo_ = target;
    tintTime_ = tintDuration_ = 0;
    return;
  }
  // Starting from the tint shown now lets a new fade interrupt a running one without a jump.
  tintFrom_ = tint_;
  tintTo_ = target;
  tintTime_ = 0;
  tintDuration_ = duration;
}

void Graphic::AdvanceCrossFade(float seconds) {
  if (tintTime_ >= tintDuration_) return;
  tintTime_ += seconds;
  // The guard above ensures a positive duration here, and a step past the end lands exactly on the
  // target: 0.3 s into a 0.2 s fade gives `tintTo_`.
  tint_ = tintTime_ >= tintDuration_ ? tintTo_ : Color::Lerp(tintFrom_, tintTo_, tintTime_ / tintDuration_);
}

bool Graphic::ContentChanged() {
  // The recorded colours start at -1, so the first call reports a change for any ordinary colour.
  const bool changed = !(color == lastColor_) || !(tint_ == lastTint_);
  lastColor_ = color;
  lastTint_ = tint_;
  return changed;
}

void Graphic::OnPopulateMesh(UiVertexHelper& vh) {
  Rect uv{0, 0, 1, 1};
  if (const std::shared_ptr<const Sprite>& white = defaultWhite(); white && white->texture) {
    // The middle texel of the white sprite, so that filtering never reaches its edge.
    const float w = static_cast<float>(white->texture->width()), h = static_cast<float>(white->texture->height());
    // Zero width and height give all four corners one sample point: a rect at x 8, 4 wide, in a
    // 64-pixel texture gives u = 10 / 64 = 0.15625.
    uv = {(white->rect.x + white->rect.width * 0.5f) / w, (white->rect.y + white->rect.height * 0.5f) / h, 0, 0};
    vh.SetTexture(white->texture.get());
  }
  vh.AddQuad(drawRect_, uv, vertexColor());
}

void Graphic::OnEnable() {
  dirty_ = true;
  UiSystem::StructureChanged(*this);
}
void Graphic::OnDisable() { UiSystem::StructureChanged(*this); }
void Graphic::OnDestroy() { UiSystem::StructureChanged(*this); }

}  // namespace engine

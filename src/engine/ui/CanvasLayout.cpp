// The layout walk: the root canvas placed on the screen, the layout groups run, and every
// element's placement, size, fade and mask brought up to date, parents before children, with
// the elements whose drawing that changed marked for the next batching.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModelView.h"

namespace engine::detail {

namespace {

Affine LocalAffine(Vector3 p, Quaternion r, Vector3 s) {
  return {r * Vector3{s.x, 0, 0}, r * Vector3{0, s.y, 0}, r * Vector3{0, 0, s.z}, p};
}

// The screen bounds of a rectangle in an element's plane.
Rect ScreenBounds(const Affine& world, Rect r) {
  Vector3 corners[4] = {world.Apply({r.x, r.y, 0}), world.Apply({r.x, r.y + r.height, 0}),
                        world.Apply({r.x + r.width, r.y + r.height, 0}), world.Apply({r.x + r.width, r.y, 0})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector3& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The element's own rectangle around its pivot, in its plane; empty without a RectTransform.
RIMEHOLT_UI_STEP Rect LocalRect(const Node& node) {
  const RectTransform* rt = node.rect;
  return rt ? Rect{-rt->pivot.x * node.size.x, -rt->pivot.y * node.size.y, node.size.x, node.size.y} : Rect{};
}

// Whether anything the placement is made from changed since the last layout, or an ancestor
// moved.
RIMEHOLT_UI_STEP bool PlacementChanged(const Node& node, const Node* parent) {
  if (!node.seen || (parent && parent->moved)) return true;
  const Transform& t = *node.transform;
  if (!(t.localPosition() == node.position) || !(t.localScale() == node.scale) ||
      !(t.localRotation() == node.rotation)) {
    return true;
  }
  const RectTransform* rt = node.rect;
  return rt && (!(rt->anchorMin == node.anchorMin) || !(rt->anchorMax == node.anchorMax) || !(rt->pivot == node.pivot) ||
                !(rt->sizeDelta == node.sizeDelta));
}

// Records what the placement is made from, and makes its size and world map from it.
void RecordPlacement(Node& node, const Node* parent) {
  const Transform& t = *node.transform;
  const Vector3 position = t.localPosition(), scale = t.localScale();
  const Quaternion rotation = t.localRotation();
  node.seen = true;
  node.position = position;
  node.scale = scale;
  node.rotation = rotation;
  if (const RectTransform* rt = node.rect) {
    node.anchorMin = rt->anchorMin;
    node.anchorMax = rt->anchorMax;
    node.pivot = rt->pivot;
    node.sizeDelta = rt->sizeDelta;
    node.size = rt->sizeDelta + (parent && parent->rect ? Mul(rt->anchorMax - rt->anchorMin, parent->size) : Vector2{});
  } else {
    node.size = {};
  }
  Affine local = LocalAffine(position, rotation, scale);
  if (parent) {
    node.world = parent->world.Then(local);
  } else {
    // The root canvas may hang under other objects: start from its real world placement.
    node.world = LocalAffine(t.position(), t.rotation(), t.lossyScale());
  }
}

// The node's fade, with whether it takes input and blocks hits, from its parent and its own
// canvas group (which may ignore the groups above it).
RIMEHOLT_UI_STEP float Fade(Node& node, const Node* parent) {
  float alpha = parent ? parent->alpha : 1.0f;
  bool interactable = parent ? parent->interactable : true;
  bool blocks = parent ? parent->blocksRaycasts : true;
  if (const CanvasGroup* group = node.group) {
    if (group->ignoreParentGroups) {
      alpha = 1;
      interactable = true;
      blocks = true;
    }
    alpha *= group->alpha;
    interactable = interactable && group->interactable;
    blocks = blocks && group->blocksRaycasts;
  }
  node.interactable = interactable;
  node.blocksRaycasts = blocks;
  return alpha;
}

// The parent's clip, cut to the node's own mask (less its padding) when it has one.
RIMEHOLT_UI_STEP Clip ClipOf(const Node& node, const Node* parent, const Rect& localRect) {
  Clip clip = parent ? parent->clip : Clip{};
  if (!node.mask || !node.rect) return clip;
  const RectMask2D& mask = *node.mask;
  const Rect r = {localRect.x + mask.paddingLeft, localRect.y + mask.paddingBottom,
                  localRect.width - mask.paddingLeft - mask.paddingRight,
                  localRect.height - mask.paddingBottom - mask.paddingTop};
  const Rect screen = ScreenBounds(node.world, r);
  clip.rect = clip.on ? Intersect(clip.rect, screen) : screen;
  clip.on = true;
  return clip;
}

}  // namespace

void CanvasTree::PlaceRoot() {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
  float scale = scaler && scaler->isActiveAndEnabled() ? scaler->ScaleFor(w, h) : 1.0f;
  if (!(scale > 0)) scale = 1;
  root->scaleFactor_ = scale;
  Transform& t = root->transform();
  if (RectTransform* rt = nodes.front().rect) {
    Vector2 size{w / scale, h / scale};
    if (!(rt->sizeDelta == size) || !(rt->anchorMin == rt->anchorMax)) {
      rt->sizeDelta = size;
      rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    }
    Vector3 position{w * rt->pivot.x, h * rt->pivot.y, 0};
    if (!(t.localPosition() == position)) t.setLocalPosition(position);
  }
  Vector3 scale3{scale, scale, scale};
  if (!(t.localScale() == scale3)) t.setLocalScale(scale3);
}

bool CanvasTree::RunLayouts() {
  if (layouts.empty()) return false;
  // A layout reruns when anything it reads moved since its last run; one rerun settles
  // everything, since every pass runs for all layouts in the order the passes need.
  std::vector<float> inputs;
  inputs.reserve(layoutInputs.size());
  for (LayoutController* layout : layouts) layout->AppendLayoutInputs(inputs);
  if (inputs == layoutInputs) return false;
  // Inputs are measured children first, sizes and places are set parents first.
  for (auto it = layouts.rbegin(); it != layouts.rend(); ++it) (*it)->CalculateLayoutInputHorizontal();
  for (LayoutController* layout : layouts) layout->SetLayoutHorizontal();
  for (auto it = layouts.rbegin(); it != layouts.rend(); ++it) (*it)->CalculateLayoutInputVertical();
  for (LayoutController* layout : layouts) layout->SetLayoutVertical();
  layoutInputs.clear();
  for (LayoutController* layout : layouts) layout->AppendLayoutInputs(layoutInputs);
  return true;
}


// Anchors follow the parent's size (see RectTransform): the element's local position is moved
// by the change of its anchor reference point since it was last applied.
RIMEHOLT_UI_STEP void CanvasTree::FollowAnchors(const Node& node, const Node* parent) {
  RectTransform* rt = node.rect;
  if (!rt || !parent) return;
  const Vector2 parentSize = parent->size;
  const Vector2 parentPivot = parent->rect ? parent->rect->pivot : Vector2{};
  Vector2 reference{};
  if (parent->rect) {
    reference = -Mul(parentPivot, parentSize) +
                Mul(rt->anchorMin + Mul(rt->anchorMax - rt->anchorMin, rt->pivot), parentSize);
  }
  if (reference == rt->appliedReference_) return;
  Transform& t = *node.transform;
  Vector3 p = t.localPosition();
  t.setLocalPosition({p.x + reference.x - rt->appliedReference_.x, p.y + reference.y - rt->appliedReference_.y, p.z});
  rt->appliedReference_ = reference;
}

// Hands the graphic its rectangle and pixel scale, and marks its geometry stale when its
// placement, its fade or clip, or what it is made from changed.
RIMEHOLT_UI_STEP void CanvasTree::MarkGraphic(Node& node, const Rect& localRect, bool restyled) {
  Graphic& g = *node.graphic;
  g.drawRect_ = localRect;
  g.pixelScale_ = root->scaleFactor_;
  // Both checks run: the content check records the fields it compared.
  const bool content = g.ContentChanged();
  if (!node.moved && !restyled && !content && !g.dirty_) return;
  node.stale = true;
  if (restyled || content || g.dirty_) node.restyled = true;
  g.dirty_ = false;
  geometryStale = true;
}

void CanvasTree::Walk() {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    Node& node = nodes[i];
    if (!node.active) continue;
    const Node* parent = node.parent >= 0 ? &nodes[static_cast<std::size_t>(node.parent)] : nullptr;
    FollowAnchors(node, parent);
    node.moved = PlacementChanged(node, parent);
    if (node.moved) RecordPlacement(node, parent);
    const Rect localRect = LocalRect(node);
    const float alpha = Fade(node, parent);
    const Clip clip = ClipOf(node, parent, localRect);
    const bool restyled = alpha != node.alpha || !(clip == node.clip);
    node.alpha = alpha;
    node.clip = clip;
    if (node.graphic) MarkGraphic(node, localRect, restyled);
    if (node.model) BuildModel(node);
  }
}

void CanvasTree::BuildModel(Node& node) {
  UiModelView& view = *node.model;
  // A target set through the field rather than SetTarget still leaves the 3D pass.
  if (GameObject* target = view.target.get(); target && target->layer() != UiModelView::kUiLayer) {
    UiModelView::MoveToUiLayer(*target);
  }
  const Rect bounds = ScreenBounds(node.world, LocalRect(node));
  // The model command is rebuilt in place; the group reorders only when its look changed.
  const bool visible = view.target && node.alpha > 0 && (!node.clip.on || Overlaps(bounds, node.clip.rect));
  const bool had = !node.runs.empty();
  bool changed = had != visible;
  if (visible) {
    if (!had) node.runs.push_back({});
    Run& run = node.runs.front();
    run.model = true;
    if (!(run.bounds == bounds)) changed = true;
    run.bounds = bounds;
  } else {
    node.runs.clear();
  }
  DrawGroup& group = groups[static_cast<std::size_t>(node.drawGroup)];
  if (changed || (visible && ModelCommandDiffers(node, group, bounds))) {
    group.dirty = true;
    geometryStale = true;
  }
}

// The command's fields are read again whenever the group's mesh is built; they are cheap to
// compare, so any change among them rebuilds the group.
bool CanvasTree::ModelCommandDiffers(const Node& node, const DrawGroup& group, const Rect& bounds) const {
  const UiModelView& view = *node.model;
  Color tint = view.tint;
  tint.a *= node.alpha;
  const float scale = root->scaleFactor_;
  bool differs = false;
  for (const UiDrawCommand& c : group.mesh.commands) {
    if (c.kind != UiDrawCommand::Kind::Model || c.model != view.target.get()) continue;
    if (!(c.modelRect == bounds) || c.pixelsPerUnit != view.pixelsPerUnit * scale || !(c.modelRotation == view.rotation) ||
        !(c.modelTint == tint) || c.clipped != node.clip.on || !(c.clipRect == node.clip.rect)) {
      differs = true;
    }
  }
  return differs;
}

}  // namespace engine::detail

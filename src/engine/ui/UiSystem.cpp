#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiModelView.h"

namespace engine {

// ---- UiSystem ----

struct UiSystem::Entry {
  Ref<Canvas> canvas;
  std::unique_ptr<detail::CanvasTree> tree;
};

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

void UiSystem::StructureChanged(Component& component) {
  component.gameObject().scene().System<UiSystem>().StructureChanged();
}

void UiSystem::Add(Canvas& canvas) {
  for (const Entry& e : canvases_) {
    if (e.canvas.get() == &canvas) return;
  }
  canvases_.push_back({&canvas, nullptr});
  StructureChanged();
}

void UiSystem::Remove(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Entry& e) { return !e.canvas || e.canvas.get() == &canvas; });
  StructureChanged();
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (const Entry& e : canvases_) {
    Canvas* canvas = e.canvas.get();
    if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
  }
  return roots;
}

namespace detail {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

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

}  // namespace

bool Affine::Unproject(Vector2 screen, Vector2& local) const {
  const float det = c0.x * c1.y - c1.x * c0.y;
  if (std::fabs(det) < 1e-9f) return false;
  const float dx = screen.x - t.x, dy = screen.y - t.y;
  local = {(dx * c1.y - c1.x * dy) / det, (c0.x * dy - dx * c0.y) / det};
  return true;
}

// ---- Structure ----

void CanvasTree::Add(Transform& transform, int parent, int drawGroup) {
  const int index = static_cast<int>(nodes.size());
  nodes.emplace_back();
  {
    Node& node = nodes.back();
    node.transform = &transform;
    node.object = &transform.gameObject();
    node.parent = parent;
    node.activeSelf = node.object->activeSelf();
    node.active = node.object->activeInHierarchy();
    node.drawGroup = drawGroup;
  }
  if (!nodes[static_cast<std::size_t>(index)].active) {
    nodes[static_cast<std::size_t>(index)].subtreeEnd = index + 1;
    return;
  }
  GameObject& object = transform.gameObject();
  Node& node = nodes.back();
  node.rect = object.GetComponent<RectTransform>();
  Graphic* graphic = object.GetComponent<Graphic>();
  node.graphic = graphic && graphic->isActiveAndEnabled() ? graphic : nullptr;
  CanvasGroup* canvasGroup = object.GetComponent<CanvasGroup>();
  node.group = canvasGroup && canvasGroup->isActiveAndEnabled() ? canvasGroup : nullptr;
  RectMask2D* mask = object.GetComponent<RectMask2D>();
  node.mask = mask && mask->isActiveAndEnabled() ? mask : nullptr;
  UiModelView* model = object.GetComponent<UiModelView>();
  node.model = model && model->isActiveAndEnabled() ? model : nullptr;
  {
    std::vector<LayoutController*> own = object.GetComponents<LayoutController>();
    std::stable_partition(own.begin(), own.end(), [](LayoutController* l) { return l->controlsSelf(); });
    for (LayoutController* layout : own) {
      if (layout->isActiveAndEnabled()) layouts.push_back(layout);
    }
  }

  int group = drawGroup;
  bool barrier = false;
  Canvas* nested = parent >= 0 ? object.GetComponent<Canvas>() : nullptr;
  if (nested && nested->isActiveAndEnabled()) {
    node.canvas = nested;
    if (nested->overrideSorting) {
      group = static_cast<int>(groups.size());
      groups.emplace_back();
      groups.back().canvas = nested;
    } else {
      barrier = true;
    }
  }
  nodes.back().drawGroup = group;
  if (barrier) groups[static_cast<std::size_t>(group)].entries.push_back(-1);
  if (nodes.back().graphic || nodes.back().model) groups[static_cast<std::size_t>(group)].entries.push_back(index);

  const std::vector<Transform*>& kids = transform.children();
  const std::uint32_t begin = static_cast<std::uint32_t>(children.size());
  nodes[static_cast<std::size_t>(index)].childBegin = begin;
  nodes[static_cast<std::size_t>(index)].childCount = static_cast<std::uint32_t>(kids.size());
  children.resize(children.size() + kids.size(), -1);
  for (std::size_t k = 0; k < kids.size(); ++k) {
    children[begin + k] = static_cast<int>(nodes.size());
    Add(*kids[k], index, group);
  }
  nodes[static_cast<std::size_t>(index)].subtreeEnd = static_cast<int>(nodes.size());
  if (barrier) groups[static_cast<std::size_t>(drawGroup)].entries.push_back(-1);
}

void CanvasTree::Rebuild() {
  geometryStale = true;
  nodes.clear();
  children.clear();
  groups.clear();
  layouts.clear();
  layoutInputs.clear();
  groups.emplace_back();
  groups.back().canvas = root;
  Add(root->transform(), -1, 0);
}

// Compares the element list with the scene without touching an object that may have gone:
// a node is only read once its parent's live child list has shown it is still there.
bool CanvasTree::StillMatches() const {
  if (nodes.empty() || nodes.front().transform != &root->transform()) return false;
  for (const Node& node : nodes) {
    if (node.object->activeSelf() != node.activeSelf) return false;
    if (!node.active) continue;
    const std::vector<Transform*>& kids = node.transform->children();
    if (kids.size() != node.childCount) return false;
    for (std::uint32_t k = 0; k < node.childCount; ++k) {
      if (kids[k] != nodes[static_cast<std::size_t>(children[node.childBegin + k])].transform) return false;
    }
  }
  return true;
}

// ---- Layout ----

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

void CanvasTree::Walk() {
  const float pixelScale = root->scaleFactor_;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    Node& node = nodes[i];
    if (!node.active) continue;
    const Node* parent = node.parent >= 0 ? &nodes[static_cast<std::size_t>(node.parent)] : nullptr;
    Transform& t = *node.transform;

    // Anchors follow the parent's size (see RectTransform).
    RectTransform* rt = node.rect;
    if (rt && parent) {
      const Vector2 parentSize = parent->size;
      const Vector2 parentPivot = parent->rect ? parent->rect->pivot : Vector2{};
      Vector2 reference{};
      if (parent->rect) {
        reference = -Mul(parentPivot, parentSize) +
                    Mul(rt->anchorMin + Mul(rt->anchorMax - rt->anchorMin, rt->pivot), parentSize);
      }
      if (!(reference == rt->appliedReference_)) {
        Vector3 p = t.localPosition();
        t.setLocalPosition({p.x + reference.x - rt->appliedReference_.x, p.y + reference.y - rt->appliedReference_.y, p.z});
        rt->appliedReference_ = reference;
      }
    }

    bool moved = !node.seen || (parent && parent->moved);
    const Vector3 position = t.localPosition(), scale = t.localScale();
    const Quaternion rotation = t.localRotation();
    if (!(position == node.position) || !(scale == node.scale) || !(rotation == node.rotation)) moved = true;
    if (rt && (!(rt->anchorMin == node.anchorMin) || !(rt->anchorMax == node.anchorMax) || !(rt->pivot == node.pivot) ||
               !(rt->sizeDelta == node.sizeDelta))) {
      moved = true;
    }
    node.moved = moved;
    if (moved) {
      node.seen = true;
      node.position = position;
      node.scale = scale;
      node.rotation = rotation;
      if (rt) {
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

    // Groups and masks.
    float alpha = parent ? parent->alpha : 1.0f;
    bool interactable = parent ? parent->interactable : true;
    bool blocks = parent ? parent->blocksRaycasts : true;
    if (node.group) {
      if (node.group->ignoreParentGroups) {
        alpha = 1;
        interactable = true;
        blocks = true;
      }
      alpha *= node.group->alpha;
      interactable = interactable && node.group->interactable;
      blocks = blocks && node.group->blocksRaycasts;
    }
    node.interactable = interactable;
    node.blocksRaycasts = blocks;
    Clip clip = parent ? parent->clip : Clip{};
    const Rect localRect = rt ? Rect{-rt->pivot.x * node.size.x, -rt->pivot.y * node.size.y, node.size.x, node.size.y}
                              : Rect{};
    if (node.mask && rt) {
      Rect r = localRect;
      r = {r.x + node.mask->paddingLeft, r.y + node.mask->paddingBottom,
           r.width - node.mask->paddingLeft - node.mask->paddingRight,
           r.height - node.mask->paddingBottom - node.mask->paddingTop};
      Rect screen = ScreenBounds(node.world, r);
      clip.rect = clip.on ? Intersect(clip.rect, screen) : screen;
      clip.on = true;
    }
    const bool restyled = alpha != node.alpha || !(clip == node.clip);
    node.alpha = alpha;
    node.clip = clip;

    if (Graphic* g = node.graphic) {
      g->drawRect_ = localRect;
      g->pixelScale_ = pixelScale;
      // Both checks run: the content check records the fields it compared.
      const bool content = g->ContentChanged();
      if (moved || restyled || content || g->dirty_) {
        node.stale = true;
        if (restyled || content || g->dirty_) node.restyled = true;
        g->dirty_ = false;
        geometryStale = true;
      }
    }
    if (node.model) {
      BuildModel(node);
    }
  }
}

bool CanvasTree::BuildMeshes() {
  if (!geometryStale) return false;
  geometryStale = false;
  for (Node& node : nodes) {
    if (!node.active || !node.graphic || !node.stale) continue;
    const bool slid = !node.restyled && SlideGeometry(node);
    if (!slid) BuildGeometry(node);
    node.stale = node.restyled = false;
    groups[static_cast<std::size_t>(node.drawGroup)].dirty = true;
  }
  bool changed = false;
  for (DrawGroup& group : groups) {
    if (!group.dirty) continue;
    BuildGroupMesh(group);
    changed = true;
  }
  return changed;
}

// Moves the geometry to the node's new placement when that differs from the one it was made
// for by a translation alone; false when it must be made again. Outside a mask only: a slide
// may cross the mask's edge.
bool CanvasTree::SlideGeometry(Node& node) {
  const Affine& was = node.builtWorld;
  if (!node.built || node.clip.on || !(node.size == node.builtSize) || node.builtPixelScale != root->scaleFactor_ ||
      !(node.world.c0 == was.c0) || !(node.world.c1 == was.c1) || !(node.world.c2 == was.c2)) {
    return false;
  }
  const float dx = node.world.t.x - was.t.x, dy = node.world.t.y - was.t.y;
  for (UiVertex& v : node.vertices) {
    v.x += dx;
    v.y += dy;
  }
  for (Run& run : node.runs) {
    run.bounds.x += dx;
    run.bounds.y += dy;
  }
  node.builtWorld.t = node.world.t;
  return true;
}

void CanvasTree::BuildGeometry(Node& node) {
  static UiVertexHelper vh;  // reused: the frame is single-threaded
  vh.Clear();
  node.built = true;
  node.builtWorld = node.world;
  node.builtSize = node.size;
  node.builtPixelScale = root->scaleFactor_;
  Graphic& g = *node.graphic;
  vh.SetTexture(g.mainTexture());
  g.OnPopulateMesh(vh);
  node.vertices.clear();
  node.indices.clear();
  node.runs.clear();
  if (node.alpha <= 0) return;  // a faded-out group draws nothing
  const auto& verts = vh.vertices();
  const auto& runs = vh.runs();
  const auto& indices = vh.indices();
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::uint32_t first = runs[r].firstIndex;
    const std::uint32_t end = r + 1 < runs.size() ? runs[r + 1].firstIndex : static_cast<std::uint32_t>(indices.size());
    if (end <= first) continue;
    // The run's vertices: those its triangles use, kept contiguous and in order.
    std::uint32_t lo = indices[first], hi = indices[first];
    for (std::uint32_t k = first; k < end; ++k) {
      lo = std::min(lo, indices[k]);
      hi = std::max(hi, indices[k]);
    }
    Run run;
    run.texture = runs[r].texture;
    run.firstVertex = static_cast<std::uint32_t>(node.vertices.size());
    run.vertexCount = hi - lo + 1;
    run.firstIndex = static_cast<std::uint32_t>(node.indices.size());
    run.indexCount = end - first;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (std::uint32_t v = lo; v <= hi; ++v) {
      const UiVertexHelper::Vertex& src = verts[v];
      Vector3 p = node.world.Apply({src.position.x, src.position.y, 0});
      Color c = src.color;
      c.a *= node.alpha;
      node.vertices.push_back({p.x, p.y, src.uv.x, src.uv.y, c});
      if (v == lo) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
      } else {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
    }
    for (std::uint32_t k = first; k < end; ++k) node.indices.push_back(indices[k] - lo);
    run.bounds = {x0, y0, x1 - x0, y1 - y0};
    if (node.clip.on) {
      if (!Overlaps(run.bounds, node.clip.rect)) {
        // Wholly outside its mask: culled.
        node.vertices.resize(run.firstVertex);
        node.indices.resize(run.firstIndex);
        continue;
      }
      run.bounds = Intersect(run.bounds, node.clip.rect);
    }
    node.runs.push_back(run);
  }
}

void CanvasTree::BuildModel(Node& node) {
  UiModelView& view = *node.model;
  const Rect r = node.rect ? Rect{-node.rect->pivot.x * node.size.x, -node.rect->pivot.y * node.size.y, node.size.x,
                                  node.size.y}
                           : Rect{};
  // A target set through the field rather than SetTarget still leaves the 3D pass.
  if (GameObject* target = view.target.get(); target && target->layer() != UiModelView::kUiLayer) {
    UiModelView::MoveToUiLayer(*target);
  }
  Rect bounds = ScreenBounds(node.world, r);
  Color tint = view.tint;
  tint.a *= node.alpha;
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
  // The command's fields are read again whenever the group's mesh is built; they are cheap to
  // compare, so any change among them rebuilds the group.
  DrawGroup& group = groups[static_cast<std::size_t>(node.drawGroup)];
  if (!changed && visible) {
    for (const UiDrawCommand& c : group.mesh.commands) {
      if (c.kind != UiDrawCommand::Kind::Model || c.model != view.target.get()) continue;
      const float scale = root->scaleFactor_;
      if (!(c.modelRect == bounds) || c.pixelsPerUnit != view.pixelsPerUnit * scale || !(c.modelRotation == view.rotation) ||
          !(c.modelTint == tint) || c.clipped != node.clip.on || !(c.clipRect == node.clip.rect)) {
        changed = true;
      }
    }
  }
  if (changed) {
    group.dirty = true;
    geometryStale = true;
  }
}

// ---- Batching ----

void CanvasTree::BuildGroupMesh(DrawGroup& group) {
  group.dirty = false;
  UiMesh& mesh = group.mesh;
  mesh.Clear();
  struct Item {
    const Node* node;
    const Run* run;
    int depth;
    int key;
    int order;
  };
  std::vector<Item> items;
  // Batch keys by first appearance: same texture and clip, and never a model.
  std::vector<std::pair<const Texture2D*, Clip>> keys;
  auto keyOf = [&](const Node& node, const Run& run) {
    if (run.model) {
      keys.emplace_back(nullptr, Clip{});
      return -static_cast<int>(keys.size());  // unique, negative: shares with nothing
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k].first == run.texture && keys[k].second == node.clip) return static_cast<int>(k);
    }
    keys.emplace_back(run.texture, node.clip);
    return static_cast<int>(keys.size() - 1);
  };
  // Each run goes as low as its overlaps allow: above every earlier run it overlaps, level with
  // one it can share a draw with. A barrier (a nested canvas's edge) puts everything after it
  // above everything before it.
  //
  // Earlier runs are found through a coarse grid over the group's bounds, so that a run is only
  // compared with the runs that share a cell with it rather than with every earlier one.
  constexpr int kCells = 16;
  float gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
  bool any = false;
  for (int entry : group.entries) {
    if (entry < 0) continue;
    for (const Run& run : nodes[static_cast<std::size_t>(entry)].runs) {
      const Rect& b = run.bounds;
      if (!any) {
        gx0 = b.x;
        gy0 = b.y;
        gx1 = b.x + b.width;
        gy1 = b.y + b.height;
        any = true;
      }
      gx0 = std::min(gx0, b.x);
      gy0 = std::min(gy0, b.y);
      gx1 = std::max(gx1, b.x + b.width);
      gy1 = std::max(gy1, b.y + b.height);
    }
  }
  const float cellW = std::max(1e-3f, (gx1 - gx0) / kCells), cellH = std::max(1e-3f, (gy1 - gy0) / kCells);
  auto cellRange = [&](const Rect& b, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::clamp(static_cast<int>((b.x - gx0) / cellW), 0, kCells - 1);
    x1 = std::clamp(static_cast<int>((b.x + b.width - gx0) / cellW), 0, kCells - 1);
    y0 = std::clamp(static_cast<int>((b.y - gy0) / cellH), 0, kCells - 1);
    y1 = std::clamp(static_cast<int>((b.y + b.height - gy0) / cellH), 0, kCells - 1);
  };
  overlapCells.resize(kCells * kCells);
  for (std::vector<int>& cell : overlapCells) cell.clear();
  std::vector<int> seen;  // the last run index that compared with each item
  int floor = 0, top = -1;
  for (int entry : group.entries) {
    if (entry < 0) {
      floor = top + 1;
      continue;
    }
    const Node& node = nodes[static_cast<std::size_t>(entry)];
    for (const Run& run : node.runs) {
      const int key = keyOf(node, run);
      const int self = static_cast<int>(items.size());
      int depth = floor;
      int x0, y0, x1, y1;
      cellRange(run.bounds, x0, y0, x1, y1);
      for (int cy = y0; cy <= y1; ++cy) {
        for (int cx = x0; cx <= x1; ++cx) {
          for (int j : overlapCells[static_cast<std::size_t>(cy * kCells + cx)]) {
            if (seen[static_cast<std::size_t>(j)] == self) continue;
            seen[static_cast<std::size_t>(j)] = self;
            const Item& other = items[static_cast<std::size_t>(j)];
            if (other.depth + 1 <= depth) continue;
            if (!Overlaps(other.run->bounds, run.bounds)) continue;
            depth = std::max(depth, other.depth + (other.key == key && key >= 0 ? 0 : 1));
          }
        }
      }
      items.push_back({&node, &run, depth, key, self});
      seen.push_back(-1);
      for (int cy = y0; cy <= y1; ++cy) {
        for (int cx = x0; cx <= x1; ++cx) overlapCells[static_cast<std::size_t>(cy * kCells + cx)].push_back(self);
      }
      top = std::max(top, depth);
    }
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return std::tie(a.depth, a.key, a.order) < std::tie(b.depth, b.key, b.order);
  });
  const float scale = root->scaleFactor_;
  for (const Item& item : items) {
    const Node& node = *item.node;
    const Run& run = *item.run;
    if (run.model) {
      UiDrawCommand c;
      c.kind = UiDrawCommand::Kind::Model;
      c.model = node.model->target;
      c.modelRect = run.bounds;
      c.pixelsPerUnit = node.model->pixelsPerUnit * scale;
      c.modelRotation = node.model->rotation;
      c.modelTint = node.model->tint;
      c.modelTint.a *= node.alpha;
      c.clipped = node.clip.on;
      c.clipRect = node.clip.rect;
      mesh.commands.push_back(c);
      continue;
    }
    const std::uint32_t base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), node.vertices.begin() + run.firstVertex,
                         node.vertices.begin() + run.firstVertex + run.vertexCount);
    const std::uint32_t firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
    for (std::uint32_t k = 0; k < run.indexCount; ++k) mesh.indices.push_back(base + node.indices[run.firstIndex + k]);
    UiDrawCommand* last = mesh.commands.empty() ? nullptr : &mesh.commands.back();
    if (last && last->kind == UiDrawCommand::Kind::Triangles && last->texture == run.texture &&
        last->clipped == node.clip.on && (!node.clip.on || last->clipRect == node.clip.rect)) {
      last->indexCount += run.indexCount;
    } else {
      UiDrawCommand c;
      c.texture = run.texture;
      c.firstIndex = firstIndex;
      c.indexCount = run.indexCount;
      c.clipped = node.clip.on;
      c.clipRect = node.clip.rect;
      mesh.commands.push_back(c);
    }
  }
}

bool CanvasTree::Update(UiSystem& system) {
  bool changed = false;
  if (structureVersion != system.structureVersion() || !StillMatches()) {
    Rebuild();
    structureVersion = system.structureVersion();
    changed = true;
  }
  PlaceRoot();
  RunLayouts();
  Walk();
  for (DrawGroup& group : groups) {
    if (group.canvas) group.sortOrder = group.canvas->sortOrder;
  }
  return changed;
}

void CanvasTree::Raycast(int groupIndex, Vector2 point, std::vector<UiRaycastHit>& out) const {
  const DrawGroup& group = groups[static_cast<std::size_t>(groupIndex)];
  // Hierarchy order is draw order for anything that overlaps, so the last hit is the topmost.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const Node& node = *it;
    if (!node.active || node.drawGroup != groupIndex || !node.rect) continue;
    const bool byGraphic = node.graphic && node.graphic->raycastTarget;
    if (!byGraphic && !node.rect->raycastTarget) continue;
    if (!node.blocksRaycasts) continue;
    if (node.clip.on) {
      const Rect& c = node.clip.rect;
      if (point.x < c.x || point.x > c.x + c.width || point.y < c.y || point.y > c.y + c.height) continue;
    }
    Vector2 local;
    if (!node.world.Unproject(point, local)) continue;
    const Vector2 size = node.size;
    const Vector2 min = -Mul(node.rect->pivot, size);
    if (local.x < min.x || local.x > min.x + size.x || local.y < min.y || local.y > min.y + size.y) continue;
    if (byGraphic && !node.graphic->IsRaycastLocationValid(point)) continue;
    out.push_back({node.object, byGraphic ? node.graphic : nullptr, group.sortOrder});
  }
}

}  // namespace detail

// ---- Frame entry points ----

namespace {

// The path of sibling indices from the scene's roots down to `t`.
std::vector<int> HierarchyPath(const Transform& t, const std::vector<GameObject*>& roots) {
  std::vector<int> path;
  const Transform* at = &t;
  while (at->parent()) {
    path.push_back(at->GetSiblingIndex());
    at = at->parent();
  }
  auto it = std::find(roots.begin(), roots.end(), &at->gameObject());
  path.push_back(static_cast<int>(it - roots.begin()));
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

// Canvases (and nested canvases that sort themselves) by sort order, then hierarchy order.
std::vector<UiSystem::GroupRef> UiSystem::DrawOrder() {
  struct Keyed {
    int sortOrder;
    std::vector<int> path;
    int index;
    GroupRef ref;
  };
  std::vector<Keyed> keyed;
  // Hierarchy order only settles ties between groups of two canvases that share a sort order;
  // finding it walks the scene, so it is found only when there is such a tie.
  std::vector<std::pair<int, const detail::CanvasTree*>> orders;
  for (const Entry& e : canvases_) {
    if (!e.tree || !e.canvas || !e.canvas->isActiveAndEnabled() || !e.canvas->isRootCanvas()) continue;
    for (const detail::DrawGroup& g : e.tree->groups) orders.emplace_back(g.sortOrder, e.tree.get());
  }
  std::sort(orders.begin(), orders.end());
  bool needPaths = false;
  for (std::size_t i = 1; i < orders.size() && !needPaths; ++i) {
    needPaths = orders[i].first == orders[i - 1].first && orders[i].second != orders[i - 1].second;
  }
  std::vector<GameObject*> sceneRoots;
  for (const Entry& e : canvases_) {
    if (!e.tree || !e.canvas || !e.canvas->isActiveAndEnabled() || !e.canvas->isRootCanvas()) continue;
    if (needPaths && sceneRoots.empty()) sceneRoots = e.canvas->gameObject().scene().RootObjects();
    std::vector<int> path = needPaths ? HierarchyPath(e.canvas->transform(), sceneRoots) : std::vector<int>{};
    for (std::size_t g = 0; g < e.tree->groups.size(); ++g) {
      keyed.push_back({e.tree->groups[g].sortOrder, path, static_cast<int>(g), {e.tree.get(), static_cast<int>(g)}});
    }
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.sortOrder, a.path, a.index) < std::tie(b.sortOrder, b.path, b.index);
  });
  std::vector<GroupRef> order;
  order.reserve(keyed.size());
  for (const Keyed& k : keyed) order.push_back(k.ref);
  return order;
}

bool UiSystem::UpdateLayout() {
  bool changed = false;
  for (Entry& e : canvases_) {
    Canvas* canvas = e.canvas.get();
    if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) {
      if (e.tree) changed = true;
      e.tree.reset();
      continue;
    }
    if (!e.tree) {
      e.tree = std::make_unique<detail::CanvasTree>(*canvas);
      changed = true;
    }
    if (e.tree->Update(*this)) changed = true;
  }
  if (changed) ++contentVersion_;
  return changed;
}

bool UiSystem::drawn() const { return Time::frameCount() - collectedFrame_ <= 1; }

void UiSystem::Collect(UiMesh& out) {
  collectedFrame_ = Time::frameCount();
  UpdateLayout();
  bool drawn = false;
  for (Entry& e : canvases_) {
    if (e.tree && e.tree->BuildMeshes()) drawn = true;
  }
  if (drawn) ++contentVersion_;
  std::vector<GroupRef> order = DrawOrder();
  // The order itself may change without any canvas drawing anything new (a sort order set).
  std::vector<const detail::DrawGroup*> groups;
  groups.reserve(order.size());
  for (const GroupRef& g : order) groups.push_back(&g.tree->groups[static_cast<std::size_t>(g.group)]);
  if (lastOut_ == &out && out.version == lastOutVersion_ && out.vertices.size() == lastVertexCount_ &&
      lastOutContentVersion_ == contentVersion_ && groups == lastOrder_) {
    return;
  }
  lastOrder_ = groups;
  out.Clear();
  std::size_t vertexCount = 0, indexCount = 0;
  for (const detail::DrawGroup* g : groups) {
    vertexCount += g->mesh.vertices.size();
    indexCount += g->mesh.indices.size();
  }
  out.vertices.reserve(vertexCount);
  out.indices.reserve(indexCount);
  for (const detail::DrawGroup* g : groups) {
    const std::uint32_t base = static_cast<std::uint32_t>(out.vertices.size());
    const std::uint32_t indexBase = static_cast<std::uint32_t>(out.indices.size());
    out.vertices.insert(out.vertices.end(), g->mesh.vertices.begin(), g->mesh.vertices.end());
    for (std::uint32_t i : g->mesh.indices) out.indices.push_back(base + i);
    for (const UiDrawCommand& c : g->mesh.commands) {
      UiDrawCommand* last = out.commands.empty() ? nullptr : &out.commands.back();
      // Neighbouring runs of two canvases merge when their state matches: the index ranges
      // are consecutive, so one draw covers both in the same order.
      if (c.kind == UiDrawCommand::Kind::Triangles && last && last->kind == UiDrawCommand::Kind::Triangles &&
          last->texture == c.texture && last->clipped == c.clipped && (!c.clipped || last->clipRect == c.clipRect) &&
          last->firstIndex + last->indexCount == indexBase + c.firstIndex) {
        last->indexCount += c.indexCount;
        continue;
      }
      UiDrawCommand copy = c;
      if (copy.kind == UiDrawCommand::Kind::Triangles) copy.firstIndex += indexBase;
      out.commands.push_back(std::move(copy));
    }
  }
  ++out.version;
  lastOut_ = &out;
  lastOutVersion_ = out.version;
  lastVertexCount_ = out.vertices.size();
  lastOutContentVersion_ = contentVersion_;
}

std::vector<UiRaycastHit> UiSystem::Raycast(Vector2 screenPoint) {
  // Elements that went since the last layout must not be looked at: lay out again first.
  for (const Entry& e : canvases_) {
    if (e.tree && e.tree->structureVersion != structureVersion_) {
      UpdateLayout();
      break;
    }
  }
  std::vector<UiRaycastHit> hits;
  std::vector<GroupRef> order = DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) it->tree->Raycast(it->group, screenPoint, hits);
  return hits;
}

void UpdateUiLayout(Scene& scene) { scene.System<UiSystem>().UpdateLayout(); }

void CollectUi(Scene& scene, UiMesh& out) { scene.System<UiSystem>().Collect(out); }

bool UiIsDrawn(Scene& scene) { return scene.System<UiSystem>().drawn(); }

std::vector<UiRaycastHit> RaycastUi(Scene& scene, Vector2 screenPoint) {
  return scene.System<UiSystem>().Raycast(screenPoint);
}

}  // namespace engine

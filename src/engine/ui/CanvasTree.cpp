// The canvas tree's structure: the element list of a root canvas, made from the scene, compared
// with it each layout and made again when it no longer matches; and the hits on it.

#include "engine/ui/CanvasTree.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Validate.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiModelView.h"
#include "engine/ui/UiSystem.h"

namespace engine::detail {

std::optional<Vector2> Affine::Unproject(Vector2 screen) const {
  const float det = c0.x * c1.y - c1.x * c0.y;
  if (std::fabs(det) < 1e-9f) return std::nullopt;
  const float dx = screen.x - t.x, dy = screen.y - t.y;
  return Vector2{(dx * c1.y - c1.x * dy) / det, (c0.x * dy - dx * c0.y) / det};
}

namespace {

// The component of type T on the object when it is active and enabled, else null.
template <class T>
T* Live(GameObject& object) {
  T* component = object.GetComponent<T>();
  return component && component->isActiveAndEnabled() ? component : nullptr;
}

}  // namespace

void CanvasTree::Add(Transform& transform, int parent, int drawGroup) {
  const int index = static_cast<int>(nodes.size());
  nodes.emplace_back();
  Node& node = nodes.back();
  node.transform = &transform;
  node.object = &transform.gameObject();
  node.parent = parent;
  node.activeSelf = node.object->activeSelf();
  node.active = node.object->activeInHierarchy();
  node.drawGroup = drawGroup;
  if (!node.active) {
    node.subtreeEnd = index + 1;
    return;
  }
  TakeComponents(node);
  const bool barrier = JoinDrawGroup(index, drawGroup);
  AddChildren(transform, index);
  nodes[static_cast<std::size_t>(index)].subtreeEnd = static_cast<int>(nodes.size());
  if (barrier) groups[static_cast<std::size_t>(drawGroup)].entries.push_back(-1);
}

// The interface components the node's object has live, and its layouts (those that size the
// object itself first).
void CanvasTree::TakeComponents(Node& node) {
  GameObject& object = *node.object;
  node.rect = object.GetComponent<RectTransform>();
  node.graphic = Live<Graphic>(object);
  node.group = Live<CanvasGroup>(object);
  node.mask = Live<RectMask2D>(object);
  node.model = Live<UiModelView>(object);
  std::vector<LayoutController*> own = object.GetComponents<LayoutController>();
  std::stable_partition(own.begin(), own.end(), [](LayoutController* l) { return l->controlsSelf(); });
  for (LayoutController* layout : own) {
    if (layout->isActiveAndEnabled()) layouts.push_back(layout);
  }
}

// A canvas nested at the node either sorts itself (a draw group of its own, which its subtree
// joins) or only fences its subtree off with barriers in the group it is in. The node is
// entered in its group when it draws. True when the subtree needs a closing barrier.
bool CanvasTree::JoinDrawGroup(int index, int drawGroup) {
  Node& node = nodes[static_cast<std::size_t>(index)];
  int group = drawGroup;
  bool barrier = false;
  Canvas* nested = node.parent >= 0 ? Live<Canvas>(*node.object) : nullptr;
  if (nested) {
    node.canvas = nested;
    if (nested->overrideSorting) {
      group = static_cast<int>(groups.size());
      groups.emplace_back();
      groups.back().canvas = nested;
    } else {
      barrier = true;
    }
  }
  node.drawGroup = group;
  std::vector<int>& entries = groups[static_cast<std::size_t>(group)].entries;
  if (barrier) entries.push_back(-1);
  if (node.graphic || node.model) entries.push_back(index);
  return barrier;
}

void CanvasTree::AddChildren(Transform& transform, int index) {
  const std::vector<Transform*>& kids = transform.children();
  const std::uint32_t begin = static_cast<std::uint32_t>(children.size());
  const int group = nodes[static_cast<std::size_t>(index)].drawGroup;
  nodes[static_cast<std::size_t>(index)].childBegin = begin;
  nodes[static_cast<std::size_t>(index)].childCount = static_cast<std::uint32_t>(kids.size());
  children.resize(children.size() + kids.size(), -1);
  for (std::size_t k = 0; k < kids.size(); ++k) {
    children[begin + k] = static_cast<int>(nodes.size());
    Add(*kids[k], index, group);
  }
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

RIMEHOLT_UI_STEP bool CanvasTree::ChildrenMatch(const Node& node) const {
  const std::vector<Transform*>& kids = node.transform->children();
  if (kids.size() != node.childCount) return false;
  for (std::uint32_t k = 0; k < node.childCount; ++k) {
    if (kids[k] != nodes[static_cast<std::size_t>(children[node.childBegin + k])].transform) return false;
  }
  return true;
}

// Compares the element list with the scene without touching an object that may have gone:
// a node is only read once its parent's live child list has shown it is still there.
bool CanvasTree::StillMatches() const {
  if (nodes.empty() || nodes.front().transform != &root->transform()) return false;
  for (const Node& node : nodes) {
    if (node.object->activeSelf() != node.activeSelf) return false;
    if (node.active && !ChildrenMatch(node)) return false;
  }
  return true;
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
  validate::Expect([this] { return Fault(); });
  return changed;
}

namespace {

bool Contains(const Rect& r, Vector2 point) {
  return !(point.x < r.x || point.x > r.x + r.width || point.y < r.y || point.y > r.y + r.height);
}

}  // namespace

// Whether a hit at the point lands on the node: it takes hits, is not blocked, lies inside its
// mask and its rectangle, and its graphic (if it hits by its graphic) accepts the point.
bool CanvasTree::Hits(const Node& node, Vector2 point) const {
  const bool byGraphic = node.graphic && node.graphic->raycastTarget;
  if (!byGraphic && !node.rect->raycastTarget) return false;
  if (!node.blocksRaycasts) return false;
  if (node.clip.on && !Contains(node.clip.rect, point)) return false;
  const std::optional<Vector2> local = node.world.Unproject(point);
  if (!local) return false;
  const Vector2 size = node.size;
  const Vector2 min = -Mul(node.rect->pivot, size);
  if (!Contains({min.x, min.y, size.x, size.y}, *local)) return false;
  return !byGraphic || node.graphic->IsRaycastLocationValid(point);
}

void CanvasTree::Raycast(int groupIndex, Vector2 point, std::vector<UiRaycastHit>& out) const {
  const DrawGroup& group = groups[static_cast<std::size_t>(groupIndex)];
  // Hierarchy order is draw order for anything that overlaps, so the last hit is the topmost.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const Node& node = *it;
    if (!node.active || node.drawGroup != groupIndex || !node.rect) continue;
    if (!Hits(node, point)) continue;
    const bool byGraphic = node.graphic && node.graphic->raycastTarget;
    out.push_back({node.object, byGraphic ? node.graphic : nullptr, group.sortOrder});
  }
}

namespace {

std::string NodeFault(std::size_t index, const std::string& what) {
  return "node " + std::to_string(index) + " " + what;
}

}  // namespace

// A node's own indices: its parent before it and holding it in its subtree, its subtree's end
// after it and within the list, its draw group one of the tree's.
std::optional<std::string> CanvasTree::IndexFault(std::size_t i) const {
  const Node& node = nodes[i];
  const std::size_t n = nodes.size();
  const std::size_t end = static_cast<std::size_t>(std::max(node.subtreeEnd, 0));
  if (i == 0 ? node.parent != -1 : (node.parent < 0 || static_cast<std::size_t>(node.parent) >= i)) {
    return NodeFault(i, "has parent " + std::to_string(node.parent) + ", not a node before it");
  }
  if (i > 0 && static_cast<int>(i) >= nodes[static_cast<std::size_t>(node.parent)].subtreeEnd) {
    return NodeFault(i, "lies past the end of its parent's subtree");
  }
  if (end <= i || end > n || (!node.active && end != i + 1)) {
    return NodeFault(i, "ends its subtree at " + std::to_string(node.subtreeEnd));
  }
  if (node.drawGroup < 0 || static_cast<std::size_t>(node.drawGroup) >= groups.size()) {
    return NodeFault(i, "is in draw group " + std::to_string(node.drawGroup) + " of " + std::to_string(groups.size()));
  }
  return std::nullopt;
}

// Each child a node lists lies in its subtree and names it as its parent.
std::optional<std::string> CanvasTree::ChildListFault(std::size_t i) const {
  const Node& node = nodes[i];
  if (node.childBegin + node.childCount > children.size()) return NodeFault(i, "has children past the list");
  for (std::uint32_t k = 0; k < node.childCount; ++k) {
    const int child = children[node.childBegin + k];
    if (child <= static_cast<int>(i) || child >= node.subtreeEnd ||
        nodes[static_cast<std::size_t>(child)].parent != static_cast<int>(i)) {
      return NodeFault(i, "lists child " + std::to_string(child) + ", which is not its own");
    }
  }
  return std::nullopt;
}

// Each entry of a draw group is a node of that group that draws.
std::optional<std::string> CanvasTree::EntryFault() const {
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (int entry : groups[g].entries) {
      if (entry < 0) continue;  // a barrier
      const auto e = static_cast<std::size_t>(entry);
      if (e >= nodes.size() || nodes[e].drawGroup != static_cast<int>(g) || !(nodes[e].graphic || nodes[e].model)) {
        return "draw group " + std::to_string(g) + " lists node " + std::to_string(entry) + ", which does not draw in it";
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> CanvasTree::Fault() const {
  // Each node's own indices first, so that a fault is named where it is rather than at a parent
  // whose list it spoils.
  std::optional<std::string> fault;
  for (std::size_t i = 0; i < nodes.size() && !fault; ++i) fault = IndexFault(i);
  for (std::size_t i = 0; i < nodes.size() && !fault; ++i) {
    if (nodes[i].active) fault = ChildListFault(i);
  }
  if (!fault) fault = EntryFault();
  if (!fault) return std::nullopt;
  return "the canvas tree of '" + root->gameObject().name() + "': " + *fault;
}

}  // namespace engine::detail

#pragma once

// The element list of one root canvas and what its elements drew: kept between frames and
// compared with the scene each layout, so that only what changed is rebuilt. Three units share
// it: its structure and hits (CanvasTree.cpp), the layout walk (CanvasLayout.cpp), and the
// geometry and batching into each draw group's mesh (CanvasBatching.cpp).

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiMesh.h"

// The per-node steps of the layout walk and of the structure check run for every element every
// frame: kept as steps for reading, inlined into their loops so that a frame costs what one
// loop body would.
#define RIMEHOLT_UI_STEP [[gnu::always_inline]] inline

namespace engine {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class LayoutController;
class RectMask2D;
class RectTransform;
class Texture2D;
class Transform;
class UiModelView;
class UiSystem;
struct UiRaycastHit;

namespace detail {

// A point map from an element's plane to the screen: columns and translation.
struct Affine {
  Vector3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1}, t{};
  Vector3 Dir(Vector3 d) const { return c0 * d.x + c1 * d.y + c2 * d.z; }
  Vector3 Apply(Vector3 p) const { return t + Dir(p); }
  Affine Then(const Affine& local) const { return {Dir(local.c0), Dir(local.c1), Dir(local.c2), Apply(local.t)}; }
  // The element-plane point under a screen point (z ignored); none when the plane is seen
  // edge-on.
  std::optional<Vector2> Unproject(Vector2 screen) const;
};

inline Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

inline bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

inline Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct Clip {
  bool on = false;
  Rect rect;
  friend bool operator==(const Clip&, const Clip&) = default;
};

struct Run {
  const Texture2D* texture = nullptr;
  bool model = false;
  std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  Rect bounds;  // on screen, clipped
};

struct Node {
  Transform* transform = nullptr;
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;
  int parent = -1;
  std::uint32_t childBegin = 0, childCount = 0;  // into CanvasTree::children
  int subtreeEnd = 0;                            // one past the last node of the subtree
  bool active = true;                            // false: an inactive object, not walked
  bool activeSelf = true;

  Graphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  RectMask2D* mask = nullptr;
  Canvas* canvas = nullptr;  // a canvas nested here
  UiModelView* model = nullptr;
  int drawGroup = 0;

  // What the placement was made from last time.
  bool seen = false;
  Vector3 position, scale;
  Quaternion rotation;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta;

  // Derived each layout.
  bool moved = true;  // placement changed this layout (or an ancestor's did)
  Affine world;
  Vector2 size;
  float alpha = 1;
  bool interactable = true, blocksRaycasts = true;
  Clip clip;

  // Geometry on screen, and the placement and scale it was made for: an element that only slid
  // (a label following a fighter) has its geometry moved rather than made again. It is made
  // when the interface is drawn, not at each layout: `stale` says a layout changed what it is
  // made from, `restyled` that more than the placement changed since it was made.
  bool stale = true, restyled = true;
  bool built = false;
  Affine builtWorld;
  Vector2 builtSize;
  float builtPixelScale = 0;
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Run> runs;
};

struct DrawGroup {
  Canvas* canvas = nullptr;
  int sortOrder = 0;
  std::vector<int> entries;  // node indices in hierarchy order; -1 is a barrier no reordering crosses
  bool dirty = true;
  UiMesh mesh;
};

struct CanvasTree {
  explicit CanvasTree(Canvas& root) : root(&root) {}

  // Brings placements, sizes, fades and masks up to date (what hits and layouts read); true
  // when the elements changed.
  bool Update(UiSystem& system);
  // Makes the geometry and the groups' meshes that the layouts since the last call made stale;
  // true when anything drawn changed.
  bool BuildMeshes();
  // Hits under a screen point, topmost first, appended per group in `groupOrder`.
  void Raycast(int group, Vector2 point, std::vector<UiRaycastHit>& out) const;
  // The first cached index that does not fit the tree (a parent, a child, a subtree's end, a
  // draw group or a group's entry), or none. Checked after each layout in validating builds.
  std::optional<std::string> Fault() const;

  Canvas* root;
  std::uint64_t structureVersion = 0;
  std::vector<Node> nodes;
  std::vector<int> children;  // node indices by parent (see Node::childBegin)
  std::vector<DrawGroup> groups;
  std::vector<LayoutController*> layouts;  // in hierarchy order
  std::vector<float> layoutInputs;         // what the layouts were made from last time
  std::vector<std::vector<int>> overlapCells;  // reused by BatchGroup
  bool geometryStale = true;                   // some node's geometry or a group's mesh is

 private:
  // Structure.
  void Rebuild();
  void Add(Transform& transform, int parent, int drawGroup);
  void TakeComponents(Node& node);
  bool JoinDrawGroup(int index, int drawGroup);
  void AddChildren(Transform& transform, int index);
  bool StillMatches() const;
  bool ChildrenMatch(const Node& node) const;
  bool Hits(const Node& node, Vector2 point) const;
  std::optional<std::string> IndexFault(std::size_t node) const;
  std::optional<std::string> ChildListFault(std::size_t node) const;
  std::optional<std::string> EntryFault() const;
  // Layout.
  void PlaceRoot();
  bool RunLayouts();
  void Walk();
  static void FollowAnchors(const Node& node, const Node* parent);
  void MarkGraphic(Node& node, const Rect& localRect, bool restyled);
  void BuildModel(Node& node);
  bool ModelCommandDiffers(const Node& node, const DrawGroup& group, const Rect& bounds) const;
  // Geometry.
  void BuildGeometry(Node& node);
  bool SlideGeometry(Node& node);
};

// Orders the group's runs into its mesh: each as low as its overlaps allow, runs of the same
// texture and clip at one depth sharing a draw. `overlapCells` is scratch kept between calls.
void BatchGroup(const std::vector<Node>& nodes, float pixelScale, DrawGroup& group,
                std::vector<std::vector<int>>& overlapCells);

}  // namespace detail
}  // namespace engine

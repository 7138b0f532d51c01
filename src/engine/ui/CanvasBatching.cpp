// Geometry and batching: what the elements draw, made when the interface is drawn, and each
// draw group's runs ordered into as few draws as their overlaps allow.

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiModelView.h"

namespace engine::detail {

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
    BatchGroup(nodes, root->scaleFactor_, group, overlapCells);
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

namespace {

// The vertices one run of the helper's triangles uses: contiguous, in order.
struct VertexSpan {
  std::uint32_t lo, hi;
};

VertexSpan SpanOf(const std::vector<std::uint32_t>& indices, std::uint32_t first, std::uint32_t end) {
  VertexSpan span{indices[first], indices[first]};
  for (std::uint32_t k = first; k < end; ++k) {
    span.lo = std::min(span.lo, indices[k]);
    span.hi = std::max(span.hi, indices[k]);
  }
  return span;
}

// Appends the span's vertices on screen, faded with the node, and returns their bounds.
Rect AppendVertices(Node& node, const std::vector<UiVertexHelper::Vertex>& verts, VertexSpan span) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (std::uint32_t v = span.lo; v <= span.hi; ++v) {
    const UiVertexHelper::Vertex& src = verts[v];
    Vector3 p = node.world.Apply({src.position.x, src.position.y, 0});
    Color c = src.color;
    c.a *= node.alpha;
    node.vertices.push_back({p.x, p.y, src.uv.x, src.uv.y, c});
    if (v == span.lo) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
    } else {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Keeps the run if it shows inside the node's mask, cut to it; one wholly outside is culled
// and its vertices and indices taken back.
void KeepRun(Node& node, Run run) {
  if (node.clip.on) {
    if (!Overlaps(run.bounds, node.clip.rect)) {
      node.vertices.resize(run.firstVertex);
      node.indices.resize(run.firstIndex);
      return;
    }
    run.bounds = Intersect(run.bounds, node.clip.rect);
  }
  node.runs.push_back(run);
}

}  // namespace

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
  const auto& runs = vh.runs();
  const auto& indices = vh.indices();
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::uint32_t first = runs[r].firstIndex;
    const std::uint32_t end = r + 1 < runs.size() ? runs[r + 1].firstIndex : static_cast<std::uint32_t>(indices.size());
    if (end <= first) continue;
    const VertexSpan span = SpanOf(indices, first, end);
    Run run;
    run.texture = runs[r].texture;
    run.firstVertex = static_cast<std::uint32_t>(node.vertices.size());
    run.vertexCount = span.hi - span.lo + 1;
    run.firstIndex = static_cast<std::uint32_t>(node.indices.size());
    run.indexCount = end - first;
    run.bounds = AppendVertices(node, vh.vertices(), span);
    for (std::uint32_t k = first; k < end; ++k) node.indices.push_back(indices[k] - span.lo);
    KeepRun(node, run);
  }
}

// ---- Batching ----

namespace {

// A run placed in its group's draw order.
struct Item {
  const Node* node;
  const Run* run;
  int depth;
  int key;
  int order;
};

// Batch keys by first appearance: the same texture and clip share a key; a model never does.
class BatchKeys {
 public:
  int KeyOf(const Node& node, const Run& run) {
    if (run.model) {
      keys_.emplace_back(nullptr, Clip{});
      return -static_cast<int>(keys_.size());  // unique, negative: shares with nothing
    }
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      if (keys_[k].first == run.texture && keys_[k].second == node.clip) return static_cast<int>(k);
    }
    keys_.emplace_back(run.texture, node.clip);
    return static_cast<int>(keys_.size() - 1);
  }

 private:
  std::vector<std::pair<const Texture2D*, Clip>> keys_;
};

// A coarse grid over the group's runs, so that a run is compared only with the earlier runs
// that share a cell with it rather than with every earlier one.
class OverlapGrid {
 public:
  static constexpr int kCells = 16;

  OverlapGrid(const std::vector<Node>& nodes, const DrawGroup& group, std::vector<std::vector<int>>& cells)
      : cells_(cells) {
    float gx1 = 0, gy1 = 0;
    bool any = false;
    for (int entry : group.entries) {
      if (entry < 0) continue;
      for (const Run& run : nodes[static_cast<std::size_t>(entry)].runs) {
        const Rect& b = run.bounds;
        if (!any) {
          x0_ = b.x;
          y0_ = b.y;
          gx1 = b.x + b.width;
          gy1 = b.y + b.height;
          any = true;
        }
        x0_ = std::min(x0_, b.x);
        y0_ = std::min(y0_, b.y);
        gx1 = std::max(gx1, b.x + b.width);
        gy1 = std::max(gy1, b.y + b.height);
      }
    }
    cellW_ = std::max(1e-3f, (gx1 - x0_) / kCells);
    cellH_ = std::max(1e-3f, (gy1 - y0_) / kCells);
    cells_.resize(kCells * kCells);
    for (std::vector<int>& cell : cells_) cell.clear();
  }

  struct Cells {
    int x0, y0, x1, y1;
  };
  Cells CellsOf(const Rect& b) const {
    return {std::clamp(static_cast<int>((b.x - x0_) / cellW_), 0, kCells - 1),
            std::clamp(static_cast<int>((b.y - y0_) / cellH_), 0, kCells - 1),
            std::clamp(static_cast<int>((b.x + b.width - x0_) / cellW_), 0, kCells - 1),
            std::clamp(static_cast<int>((b.y + b.height - y0_) / cellH_), 0, kCells - 1)};
  }
  std::vector<int>& Cell(int cx, int cy) { return cells_[static_cast<std::size_t>(cy * kCells + cx)]; }

 private:
  std::vector<std::vector<int>>& cells_;
  float x0_ = 0, y0_ = 0, cellW_ = 0, cellH_ = 0;
};

// Orders a group's runs: each goes as low as its overlaps allow, above every earlier run it
// overlaps, level with one it can share a draw with. A barrier (a nested canvas's edge) puts
// everything after it above everything before it.
class RunPlacer {
 public:
  RunPlacer(const std::vector<Node>& nodes, const DrawGroup& group, std::vector<std::vector<int>>& cells)
      : grid_(nodes, group, cells) {}

  void Barrier() { floor_ = top_ + 1; }

  void Place(const Node& node, const Run& run) {
    const int key = keys_.KeyOf(node, run);
    const int self = static_cast<int>(items_.size());
    const OverlapGrid::Cells cells = grid_.CellsOf(run.bounds);
    const int depth = LowestDepth(run, key, self, cells);
    items_.push_back({&node, &run, depth, key, self});
    seen_.push_back(-1);
    for (int cy = cells.y0; cy <= cells.y1; ++cy) {
      for (int cx = cells.x0; cx <= cells.x1; ++cx) grid_.Cell(cx, cy).push_back(self);
    }
    top_ = std::max(top_, depth);
  }

  // The items in draw order: by depth, then batch key, then placing order.
  std::vector<Item> Sorted() && {
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
      return std::tie(a.depth, a.key, a.order) < std::tie(b.depth, b.key, b.order);
    });
    return std::move(items_);
  }

 private:
  int LowestDepth(const Run& run, int key, int self, const OverlapGrid::Cells& cells) {
    int depth = floor_;
    for (int cy = cells.y0; cy <= cells.y1; ++cy) {
      for (int cx = cells.x0; cx <= cells.x1; ++cx) {
        for (int j : grid_.Cell(cx, cy)) depth = std::max(depth, DepthOver(j, run, key, self, depth));
      }
    }
    return depth;
  }

  // The least depth that keeps the run above earlier item j (compared once per run).
  int DepthOver(int j, const Run& run, int key, int self, int depth) {
    if (seen_[static_cast<std::size_t>(j)] == self) return depth;
    seen_[static_cast<std::size_t>(j)] = self;
    const Item& other = items_[static_cast<std::size_t>(j)];
    if (other.depth + 1 <= depth) return depth;
    if (!Overlaps(other.run->bounds, run.bounds)) return depth;
    return other.depth + (other.key == key && key >= 0 ? 0 : 1);
  }

  OverlapGrid grid_;
  BatchKeys keys_;
  std::vector<Item> items_;
  std::vector<int> seen_;  // the last run index that compared with each item
  int floor_ = 0, top_ = -1;
};

void AppendModel(UiMesh& mesh, const Node& node, const Run& run, float pixelScale) {
  UiDrawCommand c;
  c.kind = UiDrawCommand::Kind::Model;
  c.model = node.model->target;
  c.modelRect = run.bounds;
  c.pixelsPerUnit = node.model->pixelsPerUnit * pixelScale;
  c.modelRotation = node.model->rotation;
  c.modelTint = node.model->tint;
  c.modelTint.a *= node.alpha;
  c.clipped = node.clip.on;
  c.clipRect = node.clip.rect;
  mesh.commands.push_back(c);
}

// Copies the run's triangles into the mesh, into the last draw when that has the same state.
void AppendTriangles(UiMesh& mesh, const Node& node, const Run& run) {
  const std::uint32_t base = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), node.vertices.begin() + run.firstVertex,
                       node.vertices.begin() + run.firstVertex + run.vertexCount);
  const std::uint32_t firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
  for (std::uint32_t k = 0; k < run.indexCount; ++k) mesh.indices.push_back(base + node.indices[run.firstIndex + k]);
  UiDrawCommand* last = mesh.commands.empty() ? nullptr : &mesh.commands.back();
  if (last && last->kind == UiDrawCommand::Kind::Triangles && last->texture == run.texture &&
      last->clipped == node.clip.on && (!node.clip.on || last->clipRect == node.clip.rect)) {
    last->indexCount += run.indexCount;
    return;
  }
  UiDrawCommand c;
  c.texture = run.texture;
  c.firstIndex = firstIndex;
  c.indexCount = run.indexCount;
  c.clipped = node.clip.on;
  c.clipRect = node.clip.rect;
  mesh.commands.push_back(c);
}

}  // namespace

void BatchGroup(const std::vector<Node>& nodes, float pixelScale, DrawGroup& group,
                std::vector<std::vector<int>>& overlapCells) {
  group.dirty = false;
  group.mesh.Clear();
  RunPlacer placer(nodes, group, overlapCells);
  for (int entry : group.entries) {
    if (entry < 0) {
      placer.Barrier();
      continue;
    }
    const Node& node = nodes[static_cast<std::size_t>(entry)];
    for (const Run& run : node.runs) placer.Place(node, run);
  }
  for (const Item& item : std::move(placer).Sorted()) {
    if (item.run->model) {
      AppendModel(group.mesh, *item.node, *item.run, pixelScale);
    } else {
      AppendTriangles(group.mesh, *item.node, *item.run);
    }
  }
}

}  // namespace engine::detail

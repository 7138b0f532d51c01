#include "engine/ui/UiSystem.h"

// The scene's canvases and the frame's entry points: each root canvas keeps a canvas tree,
// laid out every frame; the groups' meshes are joined in draw order into the frame's one mesh.

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/UiBatcher.h"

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

bool UiSystem::Drawn(const Entry& e) {
  return e.tree && e.canvas && e.canvas->isActiveAndEnabled() && e.canvas->isRootCanvas();
}

// Whether groups of two different canvases share a sort order: only then does hierarchy order
// settle anything, and finding it walks the scene.
bool UiSystem::SortOrdersTie() const {
  std::vector<std::pair<int, const detail::CanvasTree*>> orders;
  for (const Entry& e : canvases_) {
    if (!Drawn(e)) continue;
    for (const detail::DrawGroup& g : e.tree->groups) orders.emplace_back(g.sortOrder, e.tree.get());
  }
  std::sort(orders.begin(), orders.end());
  for (std::size_t i = 1; i < orders.size(); ++i) {
    if (orders[i].first == orders[i - 1].first && orders[i].second != orders[i - 1].second) return true;
  }
  return false;
}

// Canvases (and nested canvases that sort themselves) by sort order, then hierarchy order.
std::vector<UiSystem::GroupRef> UiSystem::DrawOrder() {
  struct Keyed {
    int sortOrder;
    std::vector<int> path;
    int index;
    GroupRef ref;
  };
  std::vector<Keyed> keyed;
  const bool needPaths = SortOrdersTie();
  std::vector<GameObject*> sceneRoots;
  for (const Entry& e : canvases_) {
    if (!Drawn(e)) continue;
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

namespace {

// Appends one group's mesh to the frame's; a run that continues the last draw in the same state
// joins it: the index ranges are consecutive, so one draw covers both in the same order.
void AppendGroup(UiMesh& out, const UiMesh& mesh) {
  const std::uint32_t base = static_cast<std::uint32_t>(out.vertices.size());
  const std::uint32_t indexBase = static_cast<std::uint32_t>(out.indices.size());
  out.vertices.insert(out.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
  for (std::uint32_t i : mesh.indices) out.indices.push_back(base + i);
  for (const UiDrawCommand& c : mesh.commands) {
    UiDrawCommand* last = out.commands.empty() ? nullptr : &out.commands.back();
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

// The frame's mesh: every group's, in draw order.
void JoinGroups(UiMesh& out, const std::vector<const detail::DrawGroup*>& groups) {
  out.Clear();
  std::size_t vertexCount = 0, indexCount = 0;
  for (const detail::DrawGroup* g : groups) {
    vertexCount += g->mesh.vertices.size();
    indexCount += g->mesh.indices.size();
  }
  out.vertices.reserve(vertexCount);
  out.indices.reserve(indexCount);
  for (const detail::DrawGroup* g : groups) AppendGroup(out, g->mesh);
}

}  // namespace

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
  if (OutStillCurrent(out, groups)) return;
  lastOrder_ = groups;
  JoinGroups(out, groups);
  ++out.version;
  lastOut_ = &out;
  lastOutVersion_ = out.version;
  lastVertexCount_ = out.vertices.size();
  lastOutContentVersion_ = contentVersion_;
}

// The mesh handed out last time, untouched since, of the same groups in the same order, none of
// which drew anything new.
bool UiSystem::OutStillCurrent(const UiMesh& out, const std::vector<const detail::DrawGroup*>& groups) const {
  return lastOut_ == &out && out.version == lastOutVersion_ && out.vertices.size() == lastVertexCount_ &&
         lastOutContentVersion_ == contentVersion_ && groups == lastOrder_;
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

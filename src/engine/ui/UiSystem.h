#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class Component;
namespace detail {
struct CanvasTree;
struct DrawGroup;
}  // namespace detail

// The scene's record of its canvases, made on first use; CollectUi, UpdateUiLayout and
// RaycastUi work through it. Interface components report here when they come and go, so that
// the canvases know to look at their element lists again; otherwise a canvas only compares
// what its elements are made from, each layout.
class UiSystem : public SceneSystem {
 public:
  UiSystem();
  ~UiSystem() override;

  // An interface component came, went, or its object was (de)activated.
  static void StructureChanged(Component& component);
  void StructureChanged() { ++structureVersion_; }
  std::uint64_t structureVersion() const { return structureVersion_; }

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Enabled root canvases, unordered.
  std::vector<Canvas*> RootCanvases() const;

  // Places, sizes and fades every element, which is all that hits and layouts need; true when
  // the canvases or their elements changed. Geometry is made only by Collect, for drawing.
  bool UpdateLayout();
  void Collect(UiMesh& out);
  // CollectUi ran in this frame or the one before.
  bool drawn() const;
  std::vector<UiRaycastHit> Raycast(Vector2 screenPoint);

 private:
  struct Entry;
  struct GroupRef {
    detail::CanvasTree* tree;
    int group;
  };
  // A root canvas laid out for this frame.
  static bool Drawn(const Entry& e);
  bool SortOrdersTie() const;
  std::vector<GroupRef> DrawOrder();
  bool OutStillCurrent(const UiMesh& out, const std::vector<const detail::DrawGroup*>& groups) const;

  std::uint64_t structureVersion_ = 1;
  std::vector<Entry> canvases_;
  // What the last Collect handed out, so that an unchanged frame leaves the mesh alone.
  const UiMesh* lastOut_ = nullptr;
  std::uint64_t lastOutVersion_ = 0;
  std::size_t lastVertexCount_ = 0;
  std::uint64_t contentVersion_ = 0;  // moves on whenever any canvas drew something new
  std::uint64_t lastOutContentVersion_ = 0;
  std::vector<const detail::DrawGroup*> lastOrder_;
  int collectedFrame_ = -2;  // Time::frameCount() of the last Collect
};

}  // namespace engine

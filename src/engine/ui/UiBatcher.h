#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Scene;
class Graphic;
class GameObject;

// Lays out every active canvas of the scene (anchors, scalers, layout groups) and gathers what
// they draw into `out`, canvases in sort order then hierarchy order, elements in hierarchy
// order. Elements that do not overlap are reordered into as few runs of one texture and clip
// rectangle as their overlaps allow. Each canvas keeps its geometry and rebuilds only the
// graphics that changed; when nothing changed since the last call with the same mesh, `out`
// is left as it was and its version stays (the renderer may skip the upload).
void CollectUi(Scene& scene, UiMesh& out);

// The layout half of CollectUi: anchors, scalers, layout groups, fades and masks, all that hits
// and layouts read; geometry is made only when the interface is collected to be drawn. The
// event system runs it before it looks under the pointer.
void UpdateUiLayout(Scene& scene);

// Whether the interface is being drawn: CollectUi ran in this frame or the one before (never in
// a headless run).
bool UiIsDrawn(Scene& scene);

// One graphic under a screen point.
struct UiRaycastHit {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;  // null for an element that catches the pointer by its rectangle
  int canvasSortOrder = 0;
};

// The graphics that catch the pointer at `screenPoint` (pixels), topmost first: canvases by
// draw order, masks clipping, groups that do not block raycasts passed through. Uses the layout
// of the last UpdateUiLayout / CollectUi, unless elements came or went since (then it lays out
// first).
std::vector<UiRaycastHit> RaycastUi(Scene& scene, Vector2 screenPoint);

}  // namespace engine

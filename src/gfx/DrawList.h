#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UiModelView.h"
#include "gfx/Matrix.h"
#include "gfx/MeshBuilder.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
}

namespace gfx {

// One drawn copy of a shape: where it is, and the colours of its upward and other faces.
// For the sea, `top` is its "_Color" and `side` its "_SunColor".
struct Instance {
  float model[16];
  float normal[9];
  float top[4];
  float side[4];
};

enum class Pass { Opaque, Sea, Transparent };

// Every instance of one shape drawn the same way: one draw call.
struct Batch {
  MeshKey key;
  Pass pass = Pass::Opaque;
  std::vector<Instance> instances;
};

// Unlit, coloured triangles for the ribbons of trails and the quads of particles.
struct EffectVertex {
  float position[3];
  float color[4];
  float corner[2];  // a particle's quad corner, (+-1, +-1), which rounds it; (0, 0) on trails
};

struct View {
  Mat4 view, projection;
  engine::Vector3 eye;
  engine::Vector3 right, up;  // the camera's axes in world space, for camera-facing quads
  engine::Color background;
  engine::Vector3 sunDirection{0, -1, 0};  // the way the sun's light travels
  engine::Color sun{0, 0, 0, 1};           // colour times intensity; black without a sun
  engine::Color ambient;
};

// What one frame draws, gathered from the scene's render model without touching GL.
struct DrawList {
  View view;
  std::vector<Batch> batches;  // opaque, then sea, then transparent
  std::vector<EffectVertex> effects;
  std::size_t instanceCount() const;
};

// Where the view comes from when the scene has no main camera: above and behind the origin,
// looking at it.
inline constexpr engine::Vector3 kDefaultEye{0, 14, -14};
inline constexpr engine::Color kDefaultBackground{0.19f, 0.3f, 0.47f, 1.0f};

// Objects on this layer belong to the interface: the 3D pass leaves them out, and they show
// only where a screen element draws them (see CollectSubtree).
inline constexpr int kUiLayer = engine::UiModelView::kUiLayer;

// Gathers the active scene's cameras, lights, meshes, trails and particles for a viewport of
// width x height pixels, at render time `time` (seconds). Objects on kUiLayer are left out.
DrawList Collect(engine::Scene& scene, int width, int height, double time);

// The active meshes of `root` and its descendants, whatever their layer, placed by `place` after
// their own world matrix and with their colours multiplied by `tint`; batches as Collect makes
// them. Nothing else of `list` changes.
void CollectSubtree(const engine::GameObject& root, const Mat4& place, engine::Color tint, DrawList& list);

View MakeView(const engine::Camera* camera, int width, int height);

// A particle of a burst: where particle `index` is `age` seconds after it was emitted, from
// its system's settings alone, so that every frame (and every run) shows the same burst.
struct Particle {
  engine::Vector3 position;
  float size = 0;
  engine::Color color;
};
// Nothing when the particle's life is over.
bool ParticleAt(const engine::ParticleSystem& system, int index, float age, engine::Vector3 origin, Particle& out);
// Every live particle of a playing system, bursts repeating every `duration` when it loops.
void CollectParticles(const engine::ParticleSystem& system, engine::Vector3 origin, std::vector<Particle>& out);

// A ribbon facing `eye` through the trail's points and its object's current position, from
// `startWidth` at the newest point to `endWidth` at the oldest, fading out with age.
void BuildTrail(const engine::TrailRenderer& trail, engine::Vector3 head, engine::Vector3 eye, double now,
                std::vector<EffectVertex>& out);

}  // namespace gfx

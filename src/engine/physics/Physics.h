#pragma once

#include <limits>

#include "engine/core/Math.h"
#include "engine/physics/Colliders.h"

namespace engine {

class GameObject;
class Rigidbody;
class Transform;

// A box as ray queries meet it: its centre and axes in the world and its half extents (scaled,
// and at least the smallest size the world gives any collider).
struct QueryBoxPose {
  Vector3 center;
  Vector3 axes[3];  // the world directions of the box's own x, y and z
  Vector3 halfExtents;
};

// The exact test the physics world's ray queries make against every box: whether the segment
// from `origin` along the unit `direction` for `length` enters `box`, and if so at what distance
// and through which face (its outward normal). A segment that starts inside the box or on its
// surface does not enter it. Code that keeps its own copy of boxes uses the same test, so that
// its answers are the world's to the last bit.
bool RayEntersBox(Vector3 origin, Vector3 direction, float length, const QueryBoxPose& box, float* distance = nullptr,
                  Vector3* normal = nullptr);

// The nearest collider a ray met.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // of the surface hit, facing the ray's origin
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's Rigidbody, null when it is static

  GameObject* gameObject() const;
  Transform* transform() const;  // the Rigidbody's, else the collider's
};

// Queries of the active scene's physics world. They see colliders where the last physics step
// (or PhysicsWorld::SyncTransforms) left them; colliders enabled since are included.
class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int AllLayers = ~0;
  static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

  // Whether a ray from `origin` along `direction` meets a collider on a layer of `layerMask`
  // within `maxDistance`. Colliders the ray starts inside are not met.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = DefaultRaycastLayers);
};

}  // namespace engine

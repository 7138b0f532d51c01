#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace detail {
class WorldImpl;
}

// The scene's rigid-body world (scene.System<PhysicsWorld>(), made when the first collider or
// body is enabled). Each physics step, after the components' FixedUpdate:
//   1. bodies and colliders enabled or changed since the last step are built; transforms moved
//      by game code or tweens are pushed to the simulation; each dynamic body's velocity gets
//      gravity, the forces added since the last step and drag;
//   2. one simulation step of exactly the step length;
//   3. the poses and velocities of dynamic bodies are written back to them and their
//      transforms;
//   4. pairs of colliders that began to touch in this step get OnCollisionEnter (both solid)
//      or OnTriggerEnter (either a trigger), on both sides, once per pair until they part.
// Contacts count only where a Rigidbody takes part: static colliders (even moved ones) meet
// nothing but bodies, kinematic bodies meet dynamic bodies and triggers. The callbacks may
// destroy or deactivate anything; a side that is gone by its turn is skipped.
class PhysicsWorld : public SceneSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;  // whether ray casts meet triggers
  int solverIterations = 10;       // more: stiffer stacks and contacts, at a cost per contact

  void OnPhysicsStep(float step) override;

  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask);
  // Pushes moved transforms to the simulation now, so that queries see them before the next
  // step.
  void SyncTransforms();

  int bodyCount() const;      // Rigidbodies in the world
  int colliderCount() const;  // enabled colliders in the world

  // For code that keeps its own copy of static boxes to answer its rays faster: a number that
  // changes whenever a static collider enters, leaves, moves or is resized in what queries see,
  // one that changes only when one enters or leaves, and where queries see a static (bodiless,
  // solid) box collider now. QueryBox is false for a collider that queries do not see as a
  // static box.
  std::uint64_t staticVersion();
  std::uint64_t staticSetVersion();
  bool QueryBox(const BoxCollider& box, QueryBoxPose& pose);

 private:
  friend class Collider;
  friend class Rigidbody;
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace engine

#pragma once

// Private to the physics layer: the only header that includes Bullet. Never include it from a
// header outside src/engine/physics.

// Bullet's inline box code trips GCC's flow analysis on a value it fills on every path.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletDynamicsCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class PhysicsWorld;
}

namespace engine::detail {

struct BodyEntry;
struct ColliderEntry;

// What a Bullet object stands for; its user pointer points here and nowhere else. The tag is
// owned by the same entry as the object, so it never outlives it; the components behind it are
// reached through Refs and checked before use.
struct ObjectTag {
  ColliderEntry* collider = nullptr;  // an object of the collider's own (static or trigger)
  BodyEntry* body = nullptr;          // a rigid body made of one or more solid colliders
};

// The sizes Bullet gets for one collider, already scaled and clamped.
struct ShapeSize {
  Collider::Shape kind = Collider::Shape::Sphere;
  Vector3 dims;    // sphere: (r, -, -); box: half extents; capsule: (r, half cylinder, axis)
  Vector3 offset;  // the collider's centre in its object's scaled local space
  friend bool operator==(const ShapeSize&, const ShapeSize&) = default;
};

// What a collider's shape size is computed from besides its transform's scale.
struct ShapeInputs {
  Collider::Shape kind = Collider::Shape::Sphere;
  Vector3 center;
  Vector3 dims;  // sphere: (radius, -, -); box: size; capsule: (radius, height, -)
  int direction = 0;
  friend bool operator==(const ShapeInputs&, const ShapeInputs&) = default;
};

struct ColliderEntry {
  Collider* collider = nullptr;
  Ref<Collider> ref;
  std::uint32_t serial = 0;  // registration order: keys contact pairs deterministically
  BodyEntry* body = nullptr;  // the body it moves with (as part of its shape, or as a trigger)
  int childIndex = -1;        // in the body's compound shape
  bool attachPending = true;  // which body it belongs to must be worked out again
  bool dirty = true;          // its own object must be built again
  bool trigger = false;
  PhysicMaterial material;
  ShapeSize size;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // when it is not part of a body's shape
  ObjectTag tag;
  Vector3 position;  // the transform pose last pushed (own objects) or the pose in the
  Quaternion rotation;  // body's compound shape
  std::uint64_t transformVersion = 0;  // of the transform when its own object's pose was pushed
  // `size` is what these inputs at this transform version give: while both hold, the size
  // need not be computed again (own objects only).
  ShapeInputs inputs;
  std::uint64_t inputsVersion = 0;
  bool inputsKept = false;

  bool solid() const { return !trigger; }
  bool inBodyShape() const { return body && !trigger; }
};

struct BodyEntry {
  Rigidbody* rigidbody = nullptr;
  Ref<Rigidbody> ref;
  std::uint32_t serial = 0;
  std::vector<ColliderEntry*> solids;  // in child order of the compound shape
  // Its own shape unless it is one collider on the body's object: a compound of its colliders,
  // or an empty shape when it has none.
  std::unique_ptr<btCollisionShape> ownShape;
  btCompoundShape* compound = nullptr;
  std::unique_ptr<btRigidBody> body;
  ObjectTag tag;
  bool dirty = true;
  bool kinematic = false;  // as built
  float mass = 0;          // as applied
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  Vector3 offset;          // body frame relative to the transform, in world axes of the object
  Vector3 position;        // the transform pose last pushed or written back
  Quaternion rotation;
  Vector3 stepVelocity;    // entering the last step: contacts report it as the impact speed
};

class WorldImpl {
 public:
  explicit WorldImpl(PhysicsWorld& owner);
  ~WorldImpl();

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  void Step(float step);
  // Builds what was enabled or changed in structure; with `poses`, pushes moved transforms too,
  // and with a step length above 0 also the bodies' velocities for that step.
  void Flush(bool poses, float step);
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask);

  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }

  // See PhysicsWorld::staticVersion, staticSetVersion and QueryBox.
  std::uint64_t staticVersion() {
    Flush(false, 0);
    return staticVersion_;
  }
  std::uint64_t staticSetVersion() {
    Flush(false, 0);
    return staticSetVersion_;
  }
  bool QueryBox(const BoxCollider& box, QueryBoxPose& pose);

 private:
  struct Touch;
  struct Began;

  void ResolveAttachments();
  void Detach(ColliderEntry& c);
  void BuildBody(BodyEntry& b);
  void DestroyBody(BodyEntry& b);
  void BuildOwnObject(ColliderEntry& c);
  void DestroyOwnObject(ColliderEntry& c);
  void PushBody(BodyEntry& b, float step);
  void PushOwnObject(ColliderEntry& c);
  void WriteBack(BodyEntry& b);
  void CollectContacts(std::vector<Began>& began);
  void Dispatch(const Began& event);
  void ForgetPairs(std::uint32_t serial);
  // Validating builds: the touching pairs fit the colliders registered (see TouchingPairs.h).
  void ValidatePairs() const;
  ColliderEntry* ColliderOf(const btCollisionObject* object, int childIndex) const;
  bool UpdateShape(ColliderEntry& c, const ShapeSize& size);  // false when it must be made anew
  void ApplyMaterial(btCollisionObject& object, const PhysicMaterial& material);

  PhysicsWorld& owner_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_, boxSphere_;  // registered below
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // registration order
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::vector<std::uint64_t> touching_;  // pairs touching after the last step, sorted
  std::vector<std::uint64_t> touchingNext_;
  std::vector<Touch> touches_;
  std::uint32_t nextSerial_ = 1;
  bool structureDirty_ = false;
  std::uint64_t staticVersion_ = 1;     // static colliders entered, left, moved or resized
  std::uint64_t staticSetVersion_ = 1;  // static colliders entered or left
};

}  // namespace engine::detail

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsStep(float step) { impl_->Step(step); }

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask) {
  return impl_->Raycast(origin, direction, hit, maxDistance, layerMask);
}

void PhysicsWorld::SyncTransforms() { impl_->Flush(true, 0); }

std::uint64_t PhysicsWorld::staticVersion() { return impl_->staticVersion(); }
std::uint64_t PhysicsWorld::staticSetVersion() { return impl_->staticSetVersion(); }
bool PhysicsWorld::QueryBox(const BoxCollider& box, QueryBoxPose& pose) { return impl_->QueryBox(box, pose); }

int PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }
int PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }

void PhysicsWorld::Add(Collider& collider) { impl_->Add(collider); }
void PhysicsWorld::Remove(Collider& collider) { impl_->Remove(collider); }
void PhysicsWorld::Add(Rigidbody& body) { impl_->Add(body); }
void PhysicsWorld::Remove(Rigidbody& body) { impl_->Remove(body); }

// ---- components -----------------------------------------------------------------------------

Collider::~Collider() {
  if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
  world_ = &gameObject().scene().System<PhysicsWorld>();
  world_->Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
  world_ = nullptr;
}

Rigidbody* Collider::attachedRigidbody() const {
  return entry_ && entry_->body ? entry_->body->rigidbody : nullptr;
}

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
  world_ = &gameObject().scene().System<PhysicsWorld>();
  world_->Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
  world_ = nullptr;
}

Vector3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::setPosition(Vector3 p) { transform().setPosition(p); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::setRotation(Quaternion q) { transform().setRotation(q); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;
  const float m = mass > 1e-7f ? mass : 1e-7f;
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force / m; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: pendingVelocityChange_ += force / m; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
  }
}

// ---- queries --------------------------------------------------------------------------------

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

Transform* RaycastHit::transform() const {
  if (rigidbody) return &rigidbody->transform();
  return collider ? &collider->transform() : nullptr;
}

namespace {
PhysicsWorld* ActiveWorld() {
  Scene* scene = Scene::Active();
  return scene ? scene->FindSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

bool RayEntersBox(Vector3 origin, Vector3 direction, float length, const QueryBoxPose& box, float* distance,
                  Vector3* normal) {
  const Vector3 offset = origin - box.center;
  const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
  float o[3], d[3];
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    o[i] = Vector3::Dot(offset, box.axes[i]);
    d[i] = Vector3::Dot(direction, box.axes[i]);
    inside = inside && std::fabs(o[i]) <= half[i];
  }
  if (inside) return false;
  // Slab by slab: the part of the segment between each pair of faces, narrowed to what lies
  // between all three. Starting outside, the face last entered is the one the segment enters by.
  float near = 0, far = length;
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      if (std::fabs(o[i]) > half[i]) return false;
      continue;
    }
    float t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > near) {
      near = t0;
      face = i;
    }
    far = std::min(far, t1);
    if (near > far) return false;
  }
  if (face < 0) return false;  // outside only by rounding: the segment never crosses a face
  if (distance) *distance = near;
  if (normal) *normal = d[face] > 0 ? -box.axes[face] : box.axes[face];
  return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  PhysicsWorld* world = ActiveWorld();
  return world && world->Raycast(origin, direction, nullptr, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  PhysicsWorld* world = ActiveWorld();
  return world && world->Raycast(origin, direction, &hit, maxDistance, layerMask);
}

}  // namespace engine

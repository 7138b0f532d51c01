#include "engine/physics/detail/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::detail {
namespace {

// Bullet's contact code loses its footing below a few hundredths of a unit, and a sphere's or
// capsule's margin is its radius, which must never be zero: a ball of size 0 (scale 0) still
// gets a collider this large.
constexpr float kMinExtent = 0.02f;
// Bullet's usual box margin; thin boxes get a smaller one so that their corners stay sharp.
constexpr float kBoxMargin = 0.04f;
constexpr float kMinMass = 1e-7f;
constexpr float kMaxRayLength = 1e5f;

// Which kinds of collider may touch at all. Static colliders meet only bodies, kinematic bodies
// meet dynamic bodies and triggers, triggers meet anything with a body somewhere in the pair.
enum Group : int { kDynamic = 1, kKinematic = 2, kStatic = 4, kBodyTrigger = 8, kStaticTrigger = 16 };

int MaskOf(int group) {
  switch (group) {
    case kDynamic:
    case kBodyTrigger:
      return kDynamic | kKinematic | kStatic | kBodyTrigger | kStaticTrigger;
    case kKinematic:
      return kDynamic | kBodyTrigger | kStaticTrigger;
    case kStatic:
      return kDynamic | kBodyTrigger;
    default:  // kStaticTrigger
      return kDynamic | kKinematic | kBodyTrigger;
  }
}

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

float Axis(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The materials of a contact are averaged, so that a bouncy ball bounces on a dull floor.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Shapes resized in place, so that a collider that grows every step keeps its Bullet object,
// its broadphase entry and its contacts. All scaling is in the sizes; local scaling stays 1.
class BoxShape final : public btBoxShape {
 public:
  BoxShape() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) {}
  void Resize(const btVector3& half) {
    const btScalar margin = std::min(kBoxMargin, 0.2f * half[half.minAxis()]);
    m_collisionMargin = margin;
    m_implicitShapeDimensions = half - btVector3(margin, margin, margin);
  }
};

class CapsuleShape final : public btCapsuleShape {
 public:
  CapsuleShape() = default;
  // The margin of a capsule is its radius, as Bullet's own capsules have it.
  void Resize(int axis, btScalar radius, btScalar halfCylinder) {
    m_upAxis = axis;
    m_implicitShapeDimensions.setValue(radius, radius, radius);
    m_implicitShapeDimensions[axis] = halfCylinder;
    m_collisionMargin = radius;
  }
};

ShapeSize SizeOf(const Collider& collider, Vector3 scale) {
  const Vector3 s = Abs(scale);
  ShapeSize size;
  size.kind = collider.shape();
  size.offset = Vector3::Scale(collider.center, scale);
  switch (collider.shape()) {
    case Collider::Shape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      size.dims = {std::max(kMinExtent, std::fabs(sphere.radius) * std::max({s.x, s.y, s.z})), 0, 0};
      break;
    }
    case Collider::Shape::Box: {
      const Vector3 half = Vector3::Scale(Abs(static_cast<const BoxCollider&>(collider).size), s) * 0.5f;
      size.dims = {std::max(kMinExtent, half.x), std::max(kMinExtent, half.y), std::max(kMinExtent, half.z)};
      break;
    }
    case Collider::Shape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      const int axis = std::clamp(capsule.direction, 0, 2);
      const float across = std::max(Axis(s, (axis + 1) % 3), Axis(s, (axis + 2) % 3));
      const float radius = std::max(kMinExtent, std::fabs(capsule.radius) * across);
      const float halfCylinder = std::max(0.0f, std::fabs(capsule.height) * Axis(s, axis) * 0.5f - radius);
      size.dims = {radius, halfCylinder, static_cast<float>(axis)};
      break;
    }
  }
  return size;
}

ShapeInputs InputsOf(const Collider& collider) {
  ShapeInputs inputs;
  inputs.kind = collider.shape();
  inputs.center = collider.center;
  switch (collider.shape()) {
    case Collider::Shape::Sphere:
      inputs.dims.x = static_cast<const SphereCollider&>(collider).radius;
      break;
    case Collider::Shape::Box:
      inputs.dims = static_cast<const BoxCollider&>(collider).size;
      break;
    case Collider::Shape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      inputs.dims = {capsule.radius, capsule.height, 0};
      inputs.direction = capsule.direction;
      break;
    }
  }
  return inputs;
}

void Resize(btCollisionShape& shape, const ShapeSize& size) {
  switch (size.kind) {
    case Collider::Shape::Sphere:
      static_cast<btSphereShape&>(shape).setUnscaledRadius(size.dims.x);
      break;
    case Collider::Shape::Box:
      static_cast<BoxShape&>(shape).Resize(Bt(size.dims));
      break;
    case Collider::Shape::Capsule:
      static_cast<CapsuleShape&>(shape).Resize(static_cast<int>(size.dims.z), size.dims.x, size.dims.y);
      break;
  }
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeSize& size) {
  std::unique_ptr<btCollisionShape> shape;
  switch (size.kind) {
    case Collider::Shape::Sphere: shape = std::make_unique<btSphereShape>(size.dims.x); break;
    case Collider::Shape::Box: shape = std::make_unique<BoxShape>(); break;
    case Collider::Shape::Capsule: shape = std::make_unique<CapsuleShape>(); break;
  }
  Resize(*shape, size);
  return shape;
}

const ObjectTag* TagOf(const btCollisionObject* object) {
  return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}

btTransform Pose(Vector3 position, Quaternion rotation, Vector3 offset) {
  return btTransform(Bt(rotation), Bt(position + rotation * offset));
}

btVector3 Factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
  return {HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f};
}

Vector3 Filter(Vector3 v, const btVector3& factors) { return {v.x * factors.x(), v.y * factors.y(), v.z * factors.z()}; }

}  // namespace

struct WorldImpl::Touch {
  std::uint64_t key;
  ColliderEntry* a;  // the lower serial
  ColliderEntry* b;
  const btPersistentManifold* manifold;
  bool aIsBody0;
  int point;  // -1: every point of the manifold
  std::uint32_t order;  // found order, which breaks ties between points of one pair
};

struct WorldImpl::Began {
  Ref<Collider> a, b;
  Ref<Rigidbody> bodyA, bodyB;
  bool trigger = false;
  Vector3 relativeVelocity;            // a's minus b's
  std::vector<ContactPoint> contacts;  // as a sees them
};

namespace {
// A collider without a body keeps its bounds until PushOwnObject moves or resizes it (and
// refreshes them there), so the step does not recompute them from its shape every time. It still
// hands them to the broadphase in turn, as a full update does: the broadphase's tree and the
// order it finds pairs in stay those of a world that recomputes everything.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Set on a static collider's object once its bounds are the ones a full update would give:
  // a new object's proxy starts without the contact margin the first update adds.
  static constexpr int kBoundsKept = 1;

  void updateAabbs() override {
    btBroadphaseInterface* broadphase = getBroadphase();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* object = m_collisionObjects[i];
      if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
      btBroadphaseProxy* proxy = object->getBroadphaseHandle();
      const bool own = object->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && object->isStaticObject();
      if (own && proxy && object->getUserIndex2() == kBoundsKept) {
        broadphase->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, m_dispatcher1);
        continue;
      }
      updateSingleAabb(object);
      if (own) object->setUserIndex2(kBoundsKept);
    }
  }
};
}  // namespace

WorldImpl::WorldImpl(PhysicsWorld& owner) : owner_(owner) {
  // Pools for the contact manifolds and pair algorithms in use at once, cleared when made: the
  // default of 4096 each is several times what a full field of 127 fighters needs and costs
  // more to set up than the rest of the world. Beyond a pool Bullet allocates from the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  // Balls on the field: a sphere against a box has an exact closest point, cheaper than the
  // general convex pair test the default configuration gives it.
  sphereBox_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  boxSphere_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  boxSphere_->m_swapped = true;
  dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  // Gravity, forces and drag are applied to the velocities before each step (see PushBody).
  world_->setGravity(btVector3(0, 0, 0));
  // Static colliders refresh their bounds when they are moved, not every step.
  world_->setForceUpdateAllAabbs(false);
  // Pairs in a fixed order, so that the same scene steps the same way every run.
  world_->getDispatchInfo().m_deterministicOverlappingPairs = true;
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

WorldImpl::~WorldImpl() {
  for (auto& b : bodies_) {
    DestroyBody(*b);
    b->rigidbody->entry_ = nullptr;
    b->rigidbody->world_ = nullptr;
  }
  for (auto& c : colliders_) {
    DestroyOwnObject(*c);
    c->collider->entry_ = nullptr;
    c->collider->world_ = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
  world_.reset();
}

// ---- registration ---------------------------------------------------------------------------

void WorldImpl::Add(Collider& collider) {
  if (collider.entry_) return;
  auto entry = std::make_unique<ColliderEntry>();
  entry->collider = &collider;
  entry->ref = &collider;
  entry->serial = nextSerial_++;
  entry->tag.collider = entry.get();
  collider.entry_ = entry.get();
  colliders_.push_back(std::move(entry));
  structureDirty_ = true;
}

void WorldImpl::Remove(Collider& collider) {
  ColliderEntry* entry = collider.entry_;
  if (!entry) return;
  Detach(*entry);
  ForgetPairs(entry->serial);
  collider.entry_ = nullptr;
  std::erase_if(colliders_, [&](const auto& e) { return e.get() == entry; });
  ValidatePairs();
}

void WorldImpl::Add(Rigidbody& rigidbody) {
  if (rigidbody.entry_) return;
  auto entry = std::make_unique<BodyEntry>();
  entry->rigidbody = &rigidbody;
  entry->ref = &rigidbody;
  entry->serial = nextSerial_++;
  entry->tag.body = entry.get();
  rigidbody.entry_ = entry.get();
  bodies_.push_back(std::move(entry));
  // Colliders below it that were static (or with a body further up) now move with it.
  for (Collider* c : rigidbody.gameObject().GetComponentsInChildren<Collider>(true)) {
    if (c->entry_) c->entry_->attachPending = true;
  }
  structureDirty_ = true;
}

void WorldImpl::Remove(Rigidbody& rigidbody) {
  BodyEntry* entry = rigidbody.entry_;
  if (!entry) return;
  DestroyBody(*entry);
  for (auto& c : colliders_) {
    if (c->body != entry) continue;
    DestroyOwnObject(*c);
    c->body = nullptr;
    c->childIndex = -1;
    c->attachPending = true;
  }
  rigidbody.entry_ = nullptr;
  std::erase_if(bodies_, [&](const auto& e) { return e.get() == entry; });
  structureDirty_ = true;
}

void WorldImpl::Detach(ColliderEntry& c) {
  if (c.inBodyShape()) {
    // The body's Bullet object uses this collider's shape: it goes now and is built again
    // without it.
    BodyEntry& b = *c.body;
    DestroyBody(b);
    std::erase(b.solids, &c);
    b.dirty = true;
    structureDirty_ = true;
  }
  DestroyOwnObject(c);
  c.body = nullptr;
  c.childIndex = -1;
}

void WorldImpl::ForgetPairs(std::uint32_t serial) {
  std::erase_if(touching_, [serial](std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32) == serial || static_cast<std::uint32_t>(key) == serial;
  });
}

void WorldImpl::ResolveAttachments() {
  for (auto& entry : colliders_) {
    ColliderEntry& c = *entry;
    if (!c.attachPending) continue;
    c.attachPending = false;
    BodyEntry* target = nullptr;
    for (Transform* t = &c.collider->transform(); t && !target; t = t->parent()) {
      if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->entry_) target = rb->entry_;
    }
    Detach(c);
    c.trigger = c.collider->isTrigger;
    c.body = target;
    if (c.inBodyShape()) {
      target->solids.push_back(&c);
      target->dirty = true;
    } else {
      c.dirty = true;
    }
  }
}

// ---- building -------------------------------------------------------------------------------

void WorldImpl::DestroyBody(BodyEntry& b) {
  if (b.body) world_->removeRigidBody(b.body.get());
  b.body.reset();
  b.ownShape.reset();
  b.compound = nullptr;
  for (ColliderEntry* c : b.solids) c->childIndex = -1;
}

void WorldImpl::DestroyOwnObject(ColliderEntry& c) {
  if (c.object) {
    world_->removeCollisionObject(c.object.get());
    if (!c.body) {
      ++staticVersion_;
      ++staticSetVersion_;
    }
  }
  c.object.reset();
}

void WorldImpl::ApplyMaterial(btCollisionObject& object, const PhysicMaterial& material) {
  object.setFriction(std::max(0.0f, material.friction));
  object.setRestitution(std::clamp(material.bounciness, 0.0f, 1.0f));
}

bool WorldImpl::UpdateShape(ColliderEntry& c, const ShapeSize& size) {
  if (size == c.size && c.shape) return false;
  if (c.shape) Resize(*c.shape, size);
  else c.shape = MakeShape(size);
  c.size = size;
  return true;
}

namespace {

// A child collider's pose in its body's frame (the body's transform without scale).
void ChildPose(const Transform& body, const Transform& child, Vector3 offset, Vector3& position, Quaternion& rotation) {
  const Quaternion inverse = Quaternion::Inverse(body.rotation());
  const Quaternion own = child.rotation();
  position = inverse * (child.position() + own * offset - body.position());
  rotation = (inverse * own).normalized();
}

btVector3 InertiaOf(const btCollisionShape& shape, bool empty, btScalar mass) {
  btVector3 inertia(mass, mass, mass);
  if (!empty) shape.calculateLocalInertia(mass, inertia);
  return inertia;
}

}  // namespace

void WorldImpl::BuildBody(BodyEntry& b) {
  DestroyBody(b);
  b.dirty = false;
  Rigidbody& rb = *b.rigidbody;
  const Transform& transform = rb.transform();
  std::sort(b.solids.begin(), b.solids.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  for (ColliderEntry* c : b.solids) {
    UpdateShape(*c, SizeOf(*c->collider, c->collider->transform().lossyScale()));
    c->material = c->collider->material;
  }

  btCollisionShape* shape = nullptr;
  if (b.solids.size() == 1 && &b.solids[0]->collider->gameObject() == &rb.gameObject()) {
    // One collider on the body's own object: the body is the shape, its frame at the centre.
    shape = b.solids[0]->shape.get();
    b.offset = b.solids[0]->size.offset;
    b.solids[0]->childIndex = 0;
  } else if (b.solids.empty()) {
    b.ownShape = std::make_unique<btEmptyShape>();
    shape = b.ownShape.get();
    b.offset = {};
  } else {
    auto compound = std::make_unique<btCompoundShape>();
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
      ColliderEntry& c = *b.solids[i];
      ChildPose(transform, c.collider->transform(), c.size.offset, c.position, c.rotation);
      compound->addChildShape(btTransform(Bt(c.rotation), Bt(c.position)), c.shape.get());
      c.childIndex = static_cast<int>(i);
    }
    b.compound = compound.get();
    b.ownShape = std::move(compound);
    shape = b.ownShape.get();
    b.offset = {};
  }

  if (rb.isKinematic && !b.kinematic) {
    rb.velocity_ = {};
    rb.angularVelocity_ = {};
  }
  b.kinematic = rb.isKinematic;
  b.mass = rb.mass;
  b.constraints = rb.constraints;
  b.position = transform.position();
  b.rotation = transform.rotation();
  const btScalar mass = b.kinematic ? 0.0f : std::max(rb.mass, kMinMass);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape,
                                                b.kinematic ? btVector3(0, 0, 0) : InertiaOf(*shape, b.solids.empty(), mass));
  info.m_startWorldTransform = Pose(b.position, b.rotation, b.offset);
  b.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body;
  body.setUserPointer(&b.tag);
  ApplyMaterial(body, b.solids.empty() ? PhysicMaterial{} : b.solids[0]->material);
  // Game code drives bodies every step; a sleeping body would ignore it.
  body.forceActivationState(DISABLE_DEACTIVATION);
  body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  int group = kDynamic;
  if (b.kinematic) {
    // Not static to Bullet: it keeps the kinematic list, which derives its velocity from its
    // moves, so that what it pushes is pushed at its speed.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    group = kKinematic;
  } else {
    body.setLinearFactor(Factors(b.constraints, RigidbodyConstraints::FreezePositionX,
                                 RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ));
    body.setAngularFactor(Factors(b.constraints, RigidbodyConstraints::FreezeRotationX,
                                  RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ));
    body.setLinearVelocity(Bt(rb.velocity_));
    body.setAngularVelocity(Bt(rb.angularVelocity_));
    // A small ball can cross a thin part in one step: sweep it when it moves further than its
    // radius.
    if (!b.compound && !b.solids.empty() && b.solids[0]->size.kind == Collider::Shape::Sphere) {
      body.setCcdMotionThreshold(b.solids[0]->size.dims.x);
      body.setCcdSweptSphereRadius(0.9f * b.solids[0]->size.dims.x);
    }
  }
  world_->addRigidBody(&body, group, MaskOf(group));
}

void WorldImpl::BuildOwnObject(ColliderEntry& c) {
  DestroyOwnObject(c);
  c.dirty = false;
  const Transform& transform = c.collider->transform();
  UpdateShape(c, SizeOf(*c.collider, transform.lossyScale()));
  c.inputsKept = false;
  c.material = c.collider->material;
  c.position = transform.position();
  c.rotation = transform.rotation();
  c.transformVersion = transform.worldVersion();
  if (!c.body) {
    ++staticVersion_;
    ++staticSetVersion_;
  }
  c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *c.object;
  object.setCollisionShape(c.shape.get());
  const btTransform pose = Pose(c.position, c.rotation, c.size.offset);
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  object.setUserPointer(&c.tag);
  ApplyMaterial(object, c.material);
  int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  if (c.body) object.forceActivationState(DISABLE_DEACTIVATION);
  const int group = c.trigger ? (c.body ? kBodyTrigger : kStaticTrigger) : kStatic;
  world_->addCollisionObject(&object, group, MaskOf(group));
}

// ---- each step ------------------------------------------------------------------------------

void WorldImpl::Flush(bool poses, float step) {
  if (poses) {
    for (auto& c : colliders_) {
      if (c->trigger != c->collider->isTrigger && !c->attachPending) {
        c->attachPending = true;
        structureDirty_ = true;
      }
    }
    for (auto& b : bodies_) {
      if (b->kinematic != b->rigidbody->isKinematic && !b->dirty) {
        b->dirty = true;
        structureDirty_ = true;
      }
    }
  }
  if (structureDirty_) {
    structureDirty_ = false;
    ResolveAttachments();
    for (auto& b : bodies_) {
      if (b->dirty || !b->body) BuildBody(*b);
    }
    for (auto& c : colliders_) {
      if (!c->inBodyShape() && (c->dirty || !c->object)) BuildOwnObject(*c);
    }
  }
  if (!poses) return;
  for (auto& b : bodies_) PushBody(*b, step);
  for (auto& c : colliders_) {
    if (c->object) PushOwnObject(*c);
  }
}

void WorldImpl::PushBody(BodyEntry& b, float step) {
  if (!b.body) return;
  Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  const Transform& transform = rb.transform();

  bool resized = false;
  for (std::size_t i = 0; i < b.solids.size(); ++i) {
    ColliderEntry& c = *b.solids[i];
    const Transform& ct = c.collider->transform();
    const bool grew = UpdateShape(c, SizeOf(*c.collider, ct.lossyScale()));
    resized = resized || grew;
    if (b.compound && (grew || &ct != &transform)) {
      Vector3 position;
      Quaternion rotation;
      ChildPose(transform, ct, c.size.offset, position, rotation);
      if (grew || !(position == c.position) || !(rotation == c.rotation)) {
        c.position = position;
        c.rotation = rotation;
        b.compound->updateChildTransform(static_cast<int>(i), btTransform(Bt(rotation), Bt(position)), true);
      }
    }
    if (i == 0 && !(c.material == c.collider->material)) {
      c.material = c.collider->material;
      ApplyMaterial(body, c.material);
    }
  }
  bool offsetMoved = false;
  if (resized && !b.compound && !b.solids.empty()) {
    offsetMoved = !(b.offset == b.solids[0]->size.offset);
    b.offset = b.solids[0]->size.offset;
    if (b.solids[0]->size.kind == Collider::Shape::Sphere && !b.kinematic) {
      body.setCcdMotionThreshold(b.solids[0]->size.dims.x);
      body.setCcdSweptSphereRadius(0.9f * b.solids[0]->size.dims.x);
    }
  }

  const Vector3 position = transform.position();
  const Quaternion rotation = transform.rotation();
  const bool moved = offsetMoved || !(position == b.position) || !(rotation == b.rotation);

  if (b.kinematic) {
    // Only the target pose: Bullet takes the move from its pose after the last step as the
    // body's velocity for this step.
    if (moved) body.setWorldTransform(Pose(position, rotation, b.offset));
    if (step > 0) {
      b.stepVelocity = (position - b.position) / step;
      b.position = position;
      b.rotation = rotation;
    }
    rb.pendingAcceleration_ = {};
    rb.pendingVelocityChange_ = {};
    return;
  }

  if (moved) {
    // A teleport: the interpolation pose too, or Bullet would take the jump for motion.
    const btTransform pose = Pose(position, rotation, b.offset);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.position = position;
    b.rotation = rotation;
  }
  if (resized || !(rb.mass == b.mass)) {
    b.mass = rb.mass;
    const btScalar mass = std::max(rb.mass, kMinMass);
    body.setMassProps(mass, InertiaOf(*body.getCollisionShape(), b.solids.empty(), mass));
    body.updateInertiaTensor();
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    body.setLinearFactor(Factors(b.constraints, RigidbodyConstraints::FreezePositionX,
                                 RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ));
    body.setAngularFactor(Factors(b.constraints, RigidbodyConstraints::FreezeRotationX,
                                  RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ));
  }

  if (step <= 0) return;  // poses only (SyncTransforms): forces wait for the step

  // Forces cleared by every Bullet step are applied here as velocity changes instead: an
  // acceleration added for one step changes the velocity by acceleration * step, whatever the
  // mass.
  Vector3 v = rb.velocity_;
  if (rb.useGravity) v += owner_.gravity * step;
  v += rb.pendingAcceleration_ * step + rb.pendingVelocityChange_;
  if (rb.drag > 0) v = v / (1 + rb.drag * step);
  Vector3 w = rb.angularVelocity_;
  if (rb.angularDrag > 0) w = w / (1 + rb.angularDrag * step);
  v = Filter(v, body.getLinearFactor());
  w = Filter(w, body.getAngularFactor());
  rb.pendingAcceleration_ = {};
  rb.pendingVelocityChange_ = {};
  body.setLinearVelocity(Bt(v));
  body.setAngularVelocity(Bt(w));
  b.stepVelocity = v;
}

void WorldImpl::PushOwnObject(ColliderEntry& c) {
  const Transform& transform = c.collider->transform();
  // Most static colliders never move nor change: their transforms' versions and their own
  // fields say so without computing sizes or reading poses.
  const std::uint64_t version = transform.worldVersion();
  const ShapeInputs inputs = InputsOf(*c.collider);
  bool resized = false;
  if (!c.inputsKept || version != c.inputsVersion || !(inputs == c.inputs)) {
    resized = UpdateShape(c, SizeOf(*c.collider, transform.lossyScale()));
    c.inputs = inputs;
    c.inputsVersion = version;
    c.inputsKept = true;
  }
  if (!resized && version == c.transformVersion) {
    if (!(c.material == c.collider->material)) {
      c.material = c.collider->material;
      ApplyMaterial(*c.object, c.material);
    }
    return;
  }
  c.transformVersion = version;
  const Vector3 position = transform.position();
  const Quaternion rotation = transform.rotation();
  if (resized || !(position == c.position) || !(rotation == c.rotation)) {
    const btTransform pose = Pose(position, rotation, c.size.offset);
    c.object->setWorldTransform(pose);
    c.object->setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(c.object.get());
    c.position = position;
    c.rotation = rotation;
    if (!c.body) ++staticVersion_;
  }
  if (!(c.material == c.collider->material)) {
    c.material = c.collider->material;
    ApplyMaterial(*c.object, c.material);
  }
}

void WorldImpl::WriteBack(BodyEntry& b) {
  Rigidbody& rb = *b.rigidbody;
  const btRigidBody& body = *b.body;
  const btTransform& pose = body.getWorldTransform();
  Transform& transform = rb.transform();
  Quaternion rotation = b.rotation;
  // A body that may not turn at all keeps its rotation exactly.
  if ((static_cast<int>(b.constraints) & static_cast<int>(RigidbodyConstraints::FreezeRotation)) !=
      static_cast<int>(RigidbodyConstraints::FreezeRotation)) {
    rotation = FromBt(pose.getRotation());
    transform.setRotation(rotation);
  }
  transform.setPosition(FromBt(pose.getOrigin()) - rotation * b.offset);
  // What the transform holds now (its own rounding included) is what the next step compares.
  b.position = transform.position();
  b.rotation = transform.rotation();
  rb.velocity_ = FromBt(body.getLinearVelocity());
  rb.angularVelocity_ = FromBt(body.getAngularVelocity());
}

void WorldImpl::Step(float step) {
  Flush(true, step);
  world_->getSolverInfo().m_numIterations = std::max(1, owner_.solverIterations);
  world_->stepSimulation(step, 0, step);
  for (auto& b : bodies_) {
    if (!b->kinematic && b->body) WriteBack(*b);
  }
  std::vector<Began> began;
  CollectContacts(began);
  for (const Began& event : began) Dispatch(event);
}

// ---- contacts -------------------------------------------------------------------------------

ColliderEntry* WorldImpl::ColliderOf(const btCollisionObject* object, int childIndex) const {
  const ObjectTag* tag = TagOf(object);
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  const BodyEntry* b = tag->body;
  if (!b || b->solids.empty()) return nullptr;
  if (!b->compound) return b->solids.front();
  if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return nullptr;
  return b->solids[static_cast<std::size_t>(childIndex)];
}

void WorldImpl::CollectContacts(std::vector<Began>& began) {
  // Kept between steps: the lists are about as long every step.
  std::vector<Touch>& touches = touches_;
  touches.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  touches.reserve(static_cast<std::size_t>(manifolds));
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const ObjectTag* t0 = TagOf(m->getBody0());
    const ObjectTag* t1 = TagOf(m->getBody1());
    if (!t0 || !t1) continue;
    // Points of a compound name the child they touch.
    const bool perPoint = (t0->body && t0->body->compound) || (t1->body && t1->body->compound);
    for (int j = 0; j < (perPoint ? points : 1); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderEntry* c0 = ColliderOf(m->getBody0(), p.m_index0);
      ColliderEntry* c1 = ColliderOf(m->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0->body && c0->body == c1->body) continue;  // a body's own trigger
      const bool aIsBody0 = c0->serial < c1->serial;
      ColliderEntry* a = aIsBody0 ? c0 : c1;
      ColliderEntry* b = aIsBody0 ? c1 : c0;
      touches.push_back({(static_cast<std::uint64_t>(a->serial) << 32) | b->serial, a, b, m, aIsBody0, perPoint ? j : -1,
                         static_cast<std::uint32_t>(touches.size())});
    }
  }
  // Pairs in key order, the points of one pair in the order found (a stable sort, without its
  // buffer).
  std::sort(touches.begin(), touches.end(),
            [](const Touch& x, const Touch& y) { return x.key < y.key || (x.key == y.key && x.order < y.order); });

  std::vector<std::uint64_t>& now = touchingNext_;
  now.clear();
  now.reserve(touches.size());
  for (std::size_t i = 0; i < touches.size();) {
    std::size_t end = i;
    while (end < touches.size() && touches[end].key == touches[i].key) ++end;
    const std::uint64_t key = touches[i].key;
    now.push_back(key);
    if (!std::binary_search(touching_.begin(), touching_.end(), key)) {
      const Touch& first = touches[i];
      Began event;
      event.a = first.a->collider;
      event.b = first.b->collider;
      if (first.a->body) event.bodyA = first.a->body->rigidbody;
      if (first.b->body) event.bodyB = first.b->body->rigidbody;
      event.trigger = first.a->trigger || first.b->trigger;
      const Vector3 va = first.a->body ? first.a->body->stepVelocity : Vector3{};
      const Vector3 vb = first.b->body ? first.b->body->stepVelocity : Vector3{};
      event.relativeVelocity = va - vb;
      if (!event.trigger) {
        for (std::size_t k = i; k < end; ++k) {
          const Touch& t = touches[k];
          const int from = t.point < 0 ? 0 : t.point;
          const int to = t.point < 0 ? t.manifold->getNumContacts() : t.point + 1;
          for (int j = from; j < to; ++j) {
            const btManifoldPoint& p = t.manifold->getContactPoint(j);
            // Bullet's normal points from body 1 toward body 0.
            const Vector3 normal = FromBt(p.m_normalWorldOnB) * (t.aIsBody0 ? 1.0f : -1.0f);
            event.contacts.push_back(
                {FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f), normal, p.getDistance()});
          }
        }
      }
      began.push_back(std::move(event));
    }
    i = end;
  }
  touching_.swap(now);
  ValidatePairs();
}

namespace {

// The components of the collider's object and of its body's object (when that is another),
// taken before any of them runs; those that are no longer active by their turn are skipped.
template <class F>
void Send(Collider& collider, Rigidbody* body, F&& call) {
  std::vector<Ref<Component>> receivers;
  for (Component* c : collider.gameObject().GetComponents<Component>()) receivers.emplace_back(c);
  if (body && &body->gameObject() != &collider.gameObject()) {
    for (Component* c : body->gameObject().GetComponents<Component>()) receivers.emplace_back(c);
  }
  for (const Ref<Component>& r : receivers) {
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) call(*c);
  }
}

Collision CollisionFor(Collider& self, Collider& other, Rigidbody* otherBody, Vector3 relativeVelocity,
                       const std::vector<ContactPoint>& contacts, bool flip) {
  Collision collision;
  collision.gameObject = &other.gameObject();
  collision.collider = &other;
  collision.rigidbody = otherBody;
  collision.transform = otherBody ? &otherBody->transform() : &other.transform();
  collision.relativeVelocity = flip ? -relativeVelocity : relativeVelocity;
  collision.contacts.reserve(contacts.size());
  for (ContactPoint p : contacts) {
    if (flip) p.normal = -p.normal;
    p.thisCollider = &self;
    p.otherCollider = &other;
    collision.contacts.push_back(p);
  }
  return collision;
}

}  // namespace

void WorldImpl::Dispatch(const Began& event) {
  for (int side = 0; side < 2; ++side) {
    Collider* self = (side == 0 ? event.a : event.b).get();
    Collider* other = (side == 0 ? event.b : event.a).get();
    if (!self || !other) return;
    Rigidbody* selfBody = (side == 0 ? event.bodyA : event.bodyB).get();
    if (event.trigger) {
      Send(*self, selfBody, [&](Component& c) { ComponentEvents::TriggerEnter(c, *other); });
    } else {
      const Collision collision = CollisionFor(*self, *other, (side == 0 ? event.bodyB : event.bodyA).get(),
                                               event.relativeVelocity, event.contacts, side == 1);
      Send(*self, selfBody, [&](Component& c) { ComponentEvents::CollisionEnter(c, collision); });
    }
  }
}

// ---- queries --------------------------------------------------------------------------------

namespace {

// A box object as the ray test meets it: the pose pushed last and the extents with the margin.
void BoxPoseOf(const btCollisionObject& object, QueryBoxPose& pose) {
  const btTransform& world = object.getWorldTransform();
  const auto& shape = static_cast<const btBoxShape&>(*object.getCollisionShape());
  pose.center = FromBt(world.getOrigin());
  for (int i = 0; i < 3; ++i) pose.axes[i] = FromBt(world.getBasis().getColumn(i));
  pose.halfExtents = FromBt(shape.getHalfExtentsWithMargin());
}

}  // namespace

bool WorldImpl::QueryBox(const BoxCollider& box, QueryBoxPose& pose) {
  Flush(false, 0);
  const ColliderEntry* c = box.entry_;
  if (!c || !c->object || c->body || c->trigger || c->size.kind != Collider::Shape::Box) return false;
  BoxPoseOf(*c->object, pose);
  return true;
}

bool WorldImpl::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask) {
  Flush(false, 0);
  const float length = direction.magnitude();
  if (!(length > 1e-12f) || !(maxDistance > 0)) return false;
  const float distance = std::min(maxDistance, kMaxRayLength);
  const Vector3 unit = direction / length;
  const btVector3 from = Bt(origin);
  const btVector3 to = Bt(origin + unit * distance);

  struct Nearest : btCollisionWorld::RayResultCallback {
    const WorldImpl* world = nullptr;
    unsigned mask = 0;
    bool hitTriggers = true;
    ColliderEntry* found = nullptr;
    btVector3 normal;
    bool Wanted(const ColliderEntry* c) const {
      if (!c || !c->ref) return false;
      const int layer = c->collider->gameObject().layer();
      if (layer < 0 || layer >= 32 || !(mask & (1u << layer))) return false;
      return hitTriggers || !c->trigger;
    }
    // Objects none of whose colliders the ray may meet are passed over before the exact test:
    // the bots' ground probes would otherwise test every fighter and ball they pass.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const auto* tag = object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
      if (!tag) return true;
      if (tag->collider) return Wanted(tag->collider);
      if (tag->body) {
        for (const ColliderEntry* c : tag->body->solids) {
          if (Wanted(c)) return true;
        }
        return false;
      }
      return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderEntry* c = world->ColliderOf(r.m_collisionObject, child);
      if (r.m_hitFraction >= m_closestHitFraction || !Wanted(c)) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      found = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } nearest;
  nearest.world = this;
  nearest.mask = static_cast<unsigned>(layerMask);
  nearest.hitTriggers = owner_.queriesHitTriggers;

  // The broadphase walk of Bullet's own ray test, with boxes met exactly. Bullet's cast of a
  // ray against a convex shape is an approximation that, close to a box's edges, reports rays
  // that pass beside or under the box as hits on the plane of a face; everything else (spheres,
  // capsules, compound bodies) still goes through that cast.
  struct Walk : btBroadphaseRayCallback {
    Nearest* result = nullptr;
    Vector3 origin, unit;
    float length = 0;
    btTransform fromPose, toPose;
    bool process(const btBroadphaseProxy* proxy) override {
      if (result->m_closestHitFraction == 0) return false;
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!result->needsCollision(object->getBroadphaseHandle())) return true;
      const btCollisionShape* shape = object->getCollisionShape();
      if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, object->getWorldTransform(), *result);
        return true;
      }
      QueryBoxPose box;
      BoxPoseOf(*object, box);
      float at = 0;
      Vector3 normal;
      if (!RayEntersBox(origin, unit, length, box, &at, &normal)) return true;
      btCollisionWorld::LocalRayResult r(object, nullptr, Bt(normal), at / length);
      result->addSingleResult(r, true);
      return true;
    }
  } walk;
  walk.result = &nearest;
  walk.origin = origin;
  walk.unit = unit;
  walk.length = distance;
  walk.fromPose = btTransform(btQuaternion::getIdentity(), from);
  walk.toPose = btTransform(btQuaternion::getIdentity(), to);
  // As Bullet's own ray test sets up its walk of the broadphase tree.
  btVector3 rayDirection = to - from;
  rayDirection.normalize();
  for (int i = 0; i < 3; ++i) {
    walk.m_rayDirectionInverse[i] = rayDirection[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / rayDirection[i];
    walk.m_signs[i] = walk.m_rayDirectionInverse[i] < 0 ? 1 : 0;
  }
  walk.m_lambda_max = rayDirection.dot(to - from);
  world_->getBroadphase()->rayTest(from, to, walk, btVector3(0, 0, 0), btVector3(0, 0, 0));
  if (!nearest.found) return false;
  if (hit) {
    hit->point = FromBt(from.lerp(to, nearest.m_closestHitFraction));
    hit->normal = FromBt(nearest.normal).normalized();
    hit->distance = nearest.m_closestHitFraction * distance;
    hit->collider = nearest.found->collider;
    hit->rigidbody = nearest.found->body ? nearest.found->body->rigidbody : nullptr;
  }
  return true;
}

}  // namespace engine::detail

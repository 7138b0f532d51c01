// One physics step of play with the game's own combat code: N fighters from the content
// template on a flat field, each walking in a circle and pushing its held ball (which grows as
// it goes), driven the way the match manager drives rivals (ground probe, then steering, every
// step of the play state), with the balls' own step (snap to the anchor, roll the model), the
// field's (a field of the game's kind, its manager driving it) and the physics world's step
// (bodies, triggers, contacts). Each iteration is one frame of exactly one
// physics step, so the frame's other phases (idle per-frame and late callbacks) are included.
//
// Beside it, a bare Bullet world with the same bodies, built as the physics world builds its
// own (the same broadphase, dispatcher with its sphere-versus-box contacts, solver, pair order;
// the field a static object, every body without a motion state or gyroscopic term, turning
// frozen, the materials of its collider; the held ball a light dynamic body without gravity,
// swept when it moves further than its radius), driven the same way: the capsules put where the
// walk takes them, the held balls snapped ahead of them, their speeds damped as the physics world
// damps them, one step. The ratio of the two is what the game's layers add to Bullet's own work.
// Instruction counts, which do not depend on a noisy machine:
//
//   valgrind --tool=callgrind --toggle-collect='*CombatFrameOnce*' --toggle-collect='*BareStepOnce*'
//     bench_combat --benchmark_min_time=0.01   (one command line)
//   callgrind_annotate --inclusive=yes callgrind.out.<pid> | grep -E 'CombatFrameOnce|BareStepOnce'
//
// and divide each by its calls (callgrind_annotate --tree=caller shows them).
//
//   bench_combat --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

// Bullet's inline box code trips GCC's flow analysis on a value it fills on every path.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/field/ScopeField.h"
#include "combat/field/ScopeFieldMan.h"
#include "combat/pools/BasePoolMan.h"
#include "combat/fighter/BigSnowBall.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "combat/input/IRimeholtInput.h"
#include "content/CombatTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataPath.h"
#include "match/GameStateController.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using GSC = GameStateController;

// Stands in for the rivals' behaviour: each fighter's stick turns slowly, so it walks a circle
// of about 1.5 units; a ball that has grown past 1.5 is shrunk back so the arena stays the same
// over any number of steps.
class Driver : public engine::Component {
 public:
  struct Entry {
    engine::Ref<HoldBigBallActor> fighter;
    float heading = 0;
  };
  std::vector<Entry> fighters;

 protected:
  void Start() override {
    // The match manager's way: one subscription to the play state's physics step.
    GSC::Game.OnFixedUpdate().Subscribe(*this, [this] {
      for (Entry& e : fighters) {
        HoldBigBallActor& f = *e.fighter;
        e.heading += 2.5f;
        f.input->Direction(Quaternion::AngleAxis(e.heading, Vector3::up()) * Vector3::forward());
        if (BigSnowBall* ball = f.heldBall.get(); ball && ball->Size > 1.5f) {
          ball->Size = 0.6f;
          ball->transform().setLocalScale(ball->Size);
        }
        f.UpdateStatus();
        f.UpdatePosition();
      }
    });
  }
};

class Arena {
 public:
  explicit Arena(int count) {
    engine::RunState::Reset();
    std::string pattern = (std::filesystem::temp_directory_path() / "rimeholt-bench-XXXXXX").string();
    dataDir_ = ::mkdtemp(pattern.data());
    engine::DataPath::SetDirectory(dataDir_);
    scene_ = std::make_unique<engine::Scene>();

    {
      engine::SceneBuild build;
      GameObject::Create("GameStateController").AddComponent<GSC>();
      driver_ = &GameObject::Create("Driver").AddComponent<Driver>();
      // The game's kind of field: one part holding one box, chosen by the field manager when the
      // match begins; it shrinks too slowly to matter.
      GameObject& field = GameObject::Create("Field");
      GameObject& parts = GameObject::Create("BreakableParts", &field.transform());
      GameObject& part = GameObject::Create("part", &parts.transform());
      GameObject& holder = GameObject::Create("ground", &part.transform());
      holder.setLayer(engine::LayerMask::NameToLayer("FieldCollider"));
      auto& ground = holder.AddComponent<engine::BoxCollider>();
      ground.size = {200, 1, 200};
      ground.center = {0, -0.5f, 0};
      auto& scope = field.AddComponent<ScopeField>();
      scope.BreakablePartParent = &parts;
      auto& fields = GameObject::Create("ScopeFieldMan").AddComponent<ScopeFieldMan>();
      fields.stages = {&scope};
      fields.timeOfOnePlay = 1e9f;
      content::BuildPools(nullptr, 0);  // balls are made on demand below
    }
    // 8 units apart: neighbours' circles and balls never meet.
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
      engine::SceneBuild build;
      GameObject& root = GameObject::Create("fighter" + std::to_string(i));
      HoldBigBallActor& f = content::BuildFighter(root);
      f.input = &root.AddComponent<IRimeholtInput>();
      root.transform().setPosition({8.0f * static_cast<float>(i % perRow - perRow / 2), 0,
                                    8.0f * static_cast<float>(i / perRow - perRow / 2)});
      driver_->fighters.push_back({&f, 37.0f * static_cast<float>(i)});
    }
    Frame();
    Frame();  // the title
    GSC::ShiftTo(GSC::Matching);
    GSC::ShiftTo(GSC::CountDown);
    for (auto& e : driver_->fighters) e.fighter->MakeSnowBall(0.6f, 0);
    GSC::ShiftTo(GSC::Game);
    for (int i = 0; i < 100; ++i) Frame();  // balls made, first-frame work done, bodies settled
  }
  ~Arena() {
    scene_.reset();
    engine::RunState::Reset();
    engine::DataPath::SetDirectory({});
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  void Frame() { scene_->RunFrame(engine::Time::fixedDeltaTime()); }

  int HeldBalls() const {
    int n = 0;
    for (const auto& e : driver_->fighters) n += e.fighter->heldBall != nullptr;
    return n;
  }
  int Bodies() const { return scene_->System<engine::PhysicsWorld>().bodyCount(); }
  const std::vector<Driver::Entry>& Fighters() const { return driver_->fighters; }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Scene> scene_;
  Driver* driver_ = nullptr;
};

// Bullet alone, with the bodies of an arena as it stands after its set-up.
class BareWorld {
 public:
  explicit BareWorld(const Arena& arena) {
    dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox_);
    boxSphere_.m_swapped = true;
    dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere_);
    world_.setGravity(btVector3(0, 0, 0));
    world_.setForceUpdateAllAabbs(false);
    world_.getDispatchInfo().m_deterministicOverlappingPairs = true;

    // The field: a static object, as the physics world makes static colliders.
    ground_.setCollisionShape(&groundShape_);
    ground_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    ground_.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ground_.setFriction(engine::PhysicMaterial{}.friction);
    world_.addCollisionObject(&ground_, kStatic, kDynamic);
    for (const Driver::Entry& e : arena.Fighters()) {
      const HoldBigBallActor& f = *e.fighter;
      const auto& capsule = *f.gameObject().GetComponent<engine::CapsuleCollider>();
      const Vector3 scale = f.transform().lossyScale();
      const float radius = capsule.radius * scale.x, height = capsule.height * scale.y;
      Walker w;
      w.heading = e.heading;
      w.position = f.transform().position();
      w.centre = capsule.center.y * scale.y;
      w.body = Add(std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius)),
                   w.position + Vector3{0, w.centre, 0}, f.rigid->mass, capsule.material);
      w.drag = f.rigid->drag;
      const BigSnowBall& ball = *f.heldBall;
      const auto& sphere = *ball.gameObject().GetComponent<engine::SphereCollider>();
      const float ballRadius = sphere.radius * ball.transform().lossyScale().x;
      w.ballOffset = f.transform().InverseTransformPoint(ball.transform().TransformPoint(sphere.center));
      w.ball = Add(std::make_unique<btSphereShape>(ballRadius), ball.transform().TransformPoint(sphere.center),
                   ball.rigid->mass, sphere.material);
      w.ball->setCcdMotionThreshold(ballRadius);
      w.ball->setCcdSweptSphereRadius(0.9f * ballRadius);
      w.ballDrag = ball.rigid->drag;
      walkers_.push_back(w);
    }
  }
  ~BareWorld() {
    for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
  }

  // What the game's code does to the bodies between steps, then the step.
  void Step(float dt) {
    for (Walker& w : walkers_) {
      w.heading += 2.5f;
      const Quaternion turn = Quaternion::AngleAxis(w.heading, Vector3::up());
      const btQuaternion rotation(turn.x, turn.y, turn.z, turn.w);
      w.position = w.position + turn * Vector3::forward() * 0.08f;
      // Moved by the game: a teleport, the interpolation pose too.
      const btTransform pose(rotation, btVector3(w.position.x, w.body->getWorldTransform().getOrigin().y(), w.position.z));
      w.body->setWorldTransform(pose);
      w.body->setInterpolationWorldTransform(pose);
      btVector3 v = w.body->getLinearVelocity() + btVector3(0, -9.81f * 3, 0) * dt;
      w.body->setLinearVelocity(v / (1 + w.drag * dt));
      const Vector3 b = w.position + turn * w.ballOffset;
      const btTransform ballPose(rotation, btVector3(b.x, b.y, b.z));
      w.ball->setWorldTransform(ballPose);
      w.ball->setInterpolationWorldTransform(ballPose);
      w.ball->setLinearVelocity(w.ball->getLinearVelocity() / (1 + w.ballDrag * dt));
    }
    world_.stepSimulation(dt, 0, dt);
  }
  int Bodies() const { return static_cast<int>(bodies_.size()); }

 private:
  // The physics world's groups: static colliders meet only bodies, bodies meet everything.
  static constexpr int kDynamic = 1, kStatic = 4;
  struct Walker {
    btRigidBody* body = nullptr;
    btRigidBody* ball = nullptr;
    Vector3 position, ballOffset;
    float heading = 0, centre = 0, drag = 0, ballDrag = 0;
  };
  // A dynamic body as the physics world builds one for a fighter or a ball: no motion state,
  // turning frozen, no gyroscopic term, never asleep.
  btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, Vector3 at, float mass, const engine::PhysicMaterial& material) {
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
    auto body = std::make_unique<btRigidBody>(info);
    body->setFriction(std::max(0.0f, material.friction));
    body->setRestitution(std::clamp(material.bounciness, 0.0f, 1.0f));
    body->forceActivationState(DISABLE_DEACTIVATION);
    body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body->setAngularFactor(0);
    world_.addRigidBody(body.get(), kDynamic, kDynamic | 2 | kStatic | 8 | 16);
    btRigidBody* raw = body.get();
    shapes_.push_back(std::move(shape));
    bodies_.push_back(std::move(body));
    return raw;
  }

  btDefaultCollisionConfiguration configuration_;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_, boxSphere_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  btBoxShape groundShape_{btVector3(100, 0.5f, 100)};
  btCollisionObject ground_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<Walker> walkers_;
};

// Kept apart so that an instruction count can be taken of exactly these.
[[gnu::noinline]] void CombatFrameOnce(Arena& arena) { arena.Frame(); }
[[gnu::noinline]] void BareStepOnce(BareWorld& world) { world.Step(engine::Time::fixedDeltaTime()); }

void BM_CombatStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Arena arena(count);
  if (arena.HeldBalls() != count) {
    state.SkipWithError("not every fighter holds a ball");
    return;
  }
  for (auto _ : state) CombatFrameOnce(arena);
  state.counters["fighters"] = count;
  state.counters["bodies"] = arena.Bodies();
  state.counters["per_fighter_us"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["held"] = arena.HeldBalls();
}
BENCHMARK(BM_CombatStep)->Arg(10)->Arg(40)->Arg(127)->Unit(benchmark::kMicrosecond);

// The same bodies in Bullet alone (the arena is built only to copy them).
void BM_BareBulletStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::unique_ptr<BareWorld> world;
  {
    Arena arena(count);
    if (arena.HeldBalls() != count) {
      state.SkipWithError("not every fighter holds a ball");
      return;
    }
    world = std::make_unique<BareWorld>(arena);
  }
  for (int i = 0; i < 100; ++i) world->Step(engine::Time::fixedDeltaTime());  // settled, as the arena is
  for (auto _ : state) BareStepOnce(*world);
  state.counters["fighters"] = count;
  state.counters["bodies"] = world->Bodies();
}
BENCHMARK(BM_BareBulletStep)->Arg(10)->Arg(40)->Arg(127)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

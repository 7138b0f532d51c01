#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/TouchingPairs.h"
#include "support/SceneFixture.h"

namespace {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::Collision;
using engine::Component;
using engine::ForceMode;
using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::PhysicsWorld;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::SphereCollider;
using engine::Vector3;

constexpr float kStep = engine::Time::kFixedDeltaTime;
constexpr float kGravity = 9.81f;

// Keeps what the contact callbacks of its object received.
class ContactLog : public Component {
 public:
  std::vector<Collision> collisions;
  std::vector<Collider*> triggers;
  std::function<void(const Collision&)> onCollision;
  int* tally = nullptr;  // counts callbacks beyond the log's own life

 protected:
  void OnCollisionEnter(const Collision& collision) override {
    if (tally) ++*tally;
    collisions.push_back(collision);
    if (onCollision) onCollision(collision);
  }
  void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
};

GameObject& StaticBox(const char* name, Vector3 position, Vector3 size, engine::Transform* parent = nullptr) {
  GameObject& go = GameObject::Create(name, parent);
  go.transform().setPosition(position);
  go.AddComponent<BoxCollider>().size = size;
  return go;
}

GameObject& Ball(const char* name, Vector3 position, float radius = 0.5f) {
  GameObject& go = GameObject::Create(name);
  go.transform().setPosition(position);
  go.AddComponent<SphereCollider>().radius = radius;
  go.AddComponent<Rigidbody>();
  return go;
}

Rigidbody& Body(GameObject& go) { return *go.GetComponent<Rigidbody>(); }

// One frame is one physics step.
class PhysicsTest : public testing_support::SceneFixture {
 protected:
  PhysicsTest() { SetFrameSeconds(kStep); }
  void Steps(int n) { Frames(n); }
  PhysicsWorld& world() { return scene().System<PhysicsWorld>(); }
};

TEST_F(PhysicsTest, BallFallsUnderGravityAndRestsOnStaticBox) {
  StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& ball = Ball("ball", {0, 3, 0});

  Steps(10);
  // One step of exactly 0.02 s each: v_n = -g n dt, y_n = y0 - g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(ball.transform().position().y, 3 - kGravity * kStep * kStep * 55, 1e-4f);
  EXPECT_NEAR(Body(ball).velocity().y, -kGravity * kStep * 10, 1e-4f);

  Steps(140);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball.transform().position().x, 0, 1e-4f);
  EXPECT_LT(Body(ball).velocity().magnitude(), 0.05f);
}

// Balls on field boxes: rolling over the seam between two boxes neither bumps nor sinks, a
// bouncy ball comes back up, and a ball rolled past the edge falls.
TEST_F(PhysicsTest, BallsRollAndBounceOnBoxesAndFallOffTheirEdges) {
  StaticBox("left", {-5, -0.5f, 0}, {10, 1, 10});
  StaticBox("right", {5, -0.5f, 0}, {10, 1, 10});
  GameObject& roller = Ball("roller", {-2, 0.5f, -3});
  GameObject& bouncer = Ball("bouncer", {0, 3, 3});
  bouncer.GetComponent<SphereCollider>()->material.bounciness = 1;
  Steps(5);
  Body(roller).setVelocity({5, 0, 0});
  float lowest = 1e9f, highest = -1e9f, rebound = 0;
  bool fell = false;
  for (int i = 0; i < 250; ++i) {
    Steps(1);
    const Vector3 p = roller.transform().position();
    if (p.x < 9.4f) {
      lowest = std::min(lowest, p.y);
      highest = std::max(highest, p.y);
    }
    fell = fell || p.y < -2;
    if (i > 30) rebound = std::max(rebound, bouncer.transform().position().y);
  }
  EXPECT_GT(lowest, 0.48f) << "sank into the boxes";
  EXPECT_LT(highest, 0.52f) << "bumped at the seam";
  EXPECT_NEAR(roller.transform().position().z, -3, 0.01f);
  EXPECT_TRUE(fell) << "rolled past the edge without falling";
  // Half as bouncy as the ball with the dull floor: up again by about a quarter of the drop.
  EXPECT_NEAR(rebound, 0.5f + 2.5f / 4, 0.15f) << "a bouncy ball comes back up";
}

TEST_F(PhysicsTest, WithoutGravityABodyFloatsAndGoesWhereItIsPut) {
  GameObject& ball = Ball("ball", {0, 3, 0});
  Rigidbody& body = Body(ball);
  body.useGravity = false;
  Steps(50);
  EXPECT_EQ(ball.transform().position(), (Vector3{0, 3, 0}));
  EXPECT_EQ(body.velocity(), Vector3::zero());

  body.MovePosition({1, 3, 0});
  Steps(1);
  EXPECT_EQ(ball.transform().position(), (Vector3{1, 3, 0}));
  ball.transform().setPosition({2, 3, 0});
  Steps(1);
  EXPECT_EQ(ball.transform().position(), (Vector3{2, 3, 0}));

  // Moved by game code and by its own velocity in the same step.
  body.setVelocity({0, 0, 1});
  ball.transform().setPosition({3, 3, 0});
  Steps(1);
  EXPECT_NEAR(ball.transform().position().x, 3, 1e-6f);
  EXPECT_NEAR(ball.transform().position().z, kStep, 1e-6f);

  body.useGravity = true;
  Steps(1);
  EXPECT_NEAR(body.velocity().y, -kGravity * kStep, 1e-5f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float mass;
  float amount;
  float velocityChange;
};

class AddForceTest : public PhysicsTest, public testing::WithParamInterface<ForceCase> {};

TEST_P(AddForceTest, ChangesTheVelocityOverOneStep) {
  const ForceCase& c = GetParam();
  GameObject& ball = Ball("ball", {0, 3, 0});
  Rigidbody& body = Body(ball);
  body.useGravity = false;
  body.mass = c.mass;
  Steps(1);
  body.AddForce({0, 0, c.amount}, c.mode);
  world().SyncTransforms();  // moves nothing and keeps the force for the step
  Steps(1);
  EXPECT_FLOAT_EQ(body.velocity().z, c.velocityChange);
  Steps(1);
  EXPECT_FLOAT_EQ(body.velocity().z, c.velocityChange) << "the force lasts one step";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AddForceTest,
    testing::Values(ForceCase{"AccelerationLight", ForceMode::Acceleration, 0.1f, 100, 100 * kStep},
                    ForceCase{"AccelerationHeavy", ForceMode::Acceleration, 10, 100, 100 * kStep},
                    ForceCase{"Force", ForceMode::Force, 10, 100, 100 / 10.0f * kStep},
                    ForceCase{"Impulse", ForceMode::Impulse, 4, 2, 0.5f},
                    ForceCase{"VelocityChange", ForceMode::VelocityChange, 4, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CollisionEnterReachesBothSidesOncePerTouch) {
  GameObject& floor = StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  auto& floorLog = floor.AddComponent<ContactLog>();
  GameObject& ball = Ball("ball", {0, 1.5f, 0});
  auto& ballLog = ball.AddComponent<ContactLog>();

  Steps(100);
  ASSERT_EQ(ballLog.collisions.size(), 1u) << "resting contact is no new collision";
  ASSERT_EQ(floorLog.collisions.size(), 1u);

  const Collision& onBall = ballLog.collisions[0];
  EXPECT_EQ(onBall.gameObject, &floor);
  EXPECT_EQ(onBall.collider, floor.GetComponent<BoxCollider>());
  EXPECT_EQ(onBall.rigidbody, nullptr);
  EXPECT_EQ(onBall.transform, &floor.transform());
  ASSERT_GT(onBall.contactCount(), 0);
  EXPECT_GT(onBall.GetContact(0).normal.y, 0.99f) << "from the floor toward the ball";
  EXPECT_NEAR(onBall.GetContact(0).point.y, 0, 0.05f);
  EXPECT_EQ(onBall.GetContact(0).thisCollider, ball.GetComponent<SphereCollider>());
  // It fell about one unit: sqrt(2 g h) is about 4.4.
  EXPECT_NEAR(onBall.relativeVelocity.y, -4.4f, 0.3f);

  const Collision& onFloor = floorLog.collisions[0];
  EXPECT_EQ(onFloor.gameObject, &ball);
  EXPECT_EQ(onFloor.rigidbody, &Body(ball));
  ASSERT_GT(onFloor.contactCount(), 0);
  EXPECT_LT(onFloor.GetContact(0).normal.y, -0.99f);
  EXPECT_EQ(onFloor.relativeVelocity, -onBall.relativeVelocity);

  // Lifted off and dropped again: a new touch.
  ball.transform().setPosition({0, 1, 0});
  Steps(60);
  EXPECT_EQ(ballLog.collisions.size(), 2u);
  EXPECT_EQ(floorLog.collisions.size(), 2u);
}

TEST_F(PhysicsTest, TriggerEnterFiresOnceWhenABodyFallsIn) {
  GameObject& deadArea = StaticBox("dead area", {0, -5, 0}, {20, 4, 20});
  deadArea.setTag("DeadArea");
  deadArea.GetComponent<BoxCollider>()->isTrigger = true;
  auto& areaLog = deadArea.AddComponent<ContactLog>();
  StaticBox("bottom", {0, -6.5f, 0}, {20, 1, 20});
  GameObject& part = StaticBox("part", {0, 10, 8}, {2, 1, 2});
  auto& partLog = part.AddComponent<ContactLog>();
  GameObject& ball = Ball("ball", {0, 0, 0});
  auto& ballLog = ball.AddComponent<ContactLog>();
  GameObject& fighter = GameObject::Create("fighter");
  fighter.transform().setPosition({5, 0, 0});
  fighter.AddComponent<CapsuleCollider>().center = {0, 1, 0};
  fighter.AddComponent<Rigidbody>().constraints = RigidbodyConstraints::FreezeRotation;
  auto& fighterLog = fighter.AddComponent<ContactLog>();

  Steps(10);
  part.transform().setPosition({0, -5, 8});  // a falling field part: no body, no contact
  Steps(90);
  EXPECT_EQ(fighterLog.triggers.size(), 1u) << "deep inside, still the same touch";
  ASSERT_EQ(ballLog.triggers.size(), 1u);
  EXPECT_EQ(ballLog.triggers[0], deadArea.GetComponent<BoxCollider>());
  EXPECT_TRUE(ballLog.triggers[0]->gameObject().CompareTag("DeadArea"));
  ASSERT_EQ(areaLog.triggers.size(), 2u);
  EXPECT_EQ(areaLog.triggers[0], ball.GetComponent<SphereCollider>());
  EXPECT_TRUE(areaLog.collisions.empty()) << "a trigger is not solid";
  EXPECT_NEAR(ball.transform().position().y, -5.5f, 0.05f) << "fell through it onto the bottom";
  EXPECT_TRUE(partLog.triggers.empty());

  ball.transform().setPosition({0, 2, 0});
  Steps(5);
  ball.transform().setPosition({0, -5, 0});
  Steps(5);
  EXPECT_EQ(ballLog.triggers.size(), 2u);
  EXPECT_EQ(areaLog.triggers.size(), 3u);
}

TEST_F(PhysicsTest, RaycastDownMeetsOnlyTheLayersOfItsMask) {
  ASSERT_EQ(LayerMask::NameToLayer("FieldCollider"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(LayerMask::GetMask("Default", "FieldCollider"), 1 | 1 << 8);
  EXPECT_EQ(LayerMask::GetMask({"FieldCollider", "NoSuchLayer"}), 1 << 8);
  const int fieldMask = LayerMask::GetMask("FieldCollider");

  GameObject& field = StaticBox("field", {0, -0.5f, 0}, {10, 1, 10});
  field.setLayer(LayerMask::NameToLayer("FieldCollider"));
  StaticBox("below", {0, -3, 0}, {10, 1, 10});  // on the default layer

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 0.1f, 2}, Vector3::down(), hit, 0.2f, fieldMask));
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  EXPECT_NEAR(hit.point.x, 1, 1e-4f);
  EXPECT_NEAR(hit.distance, 0.1f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_EQ(hit.collider, field.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.gameObject(), &field);
  EXPECT_EQ(hit.rigidbody, nullptr);

  EXPECT_FALSE(Physics::Raycast({1, 0.3f, 2}, Vector3::down(), 0.2f, fieldMask)) << "too short";
  EXPECT_FALSE(Physics::Raycast({1, 0.1f, 2}, Vector3::up(), 10, fieldMask)) << "pointing away";
  EXPECT_FALSE(Physics::Raycast({6, 0.1f, 2}, Vector3::down(), 10, fieldMask)) << "beside the field";
  ASSERT_TRUE(Physics::Raycast({1, 0.1f, 2}, Vector3::down(), hit, 10, LayerMask::GetMask("Default")));
  EXPECT_EQ(hit.gameObject()->name(), "below") << "the field is not on that layer";
  ASSERT_TRUE(Physics::Raycast({1, -0.2f, 2}, Vector3::down(), hit, 10));
  EXPECT_EQ(hit.gameObject()->name(), "below") << "a ray does not meet a collider it starts inside";
}

// Close to a box's edges a ray that passes beside or under it crosses the plane of a face
// outside the face: that is no hit, whatever other boxes the ray starts in. Turned boxes are met
// in their own frame.
TEST_F(PhysicsTest, RaysMeetBoxesExactlyAtTheirEdges) {
  StaticBox("strip", {-10.8f, -0.5f, 0}, {3.6f, 1, 20});
  // A round floor's centre: twelve long boxes turned about the vertical, crossing at the middle.
  const float apothem = 4.5f * std::cos(7.5f * engine::Mathf::Deg2Rad);
  const float halfEdge = 4.5f * std::sin(7.5f * engine::Mathf::Deg2Rad);
  for (float degrees = 7.5f; degrees < 180; degrees += 15) {
    StaticBox("spoke", {0, -0.5f, 0}, {2 * halfEdge, 1, 2 * apothem}).transform().setRotation(Quaternion::Euler(0, degrees, 0));
  }
  GameObject& turned = StaticBox("turned", {20, -0.5f, 0}, {3.6f, 1, 4});
  turned.transform().setRotation(Quaternion::Euler(0, 30, 0));
  const Vector3 side = turned.transform().right();
  struct Case {
    const char* what;
    Vector3 origin, direction;
    float length;
    const char* met;  // null: nothing
    float distance;
    Vector3 normal;
  } cases[] = {
      {"out of the spokes it starts in, under a spoke", {-4.3329668f, -0.204804182f, -0.407312393f},
       {0.897267699f, -0.853819489f, 0.201361656f}, 3.71170402f, nullptr, 0, {}},
      {"under the strip's end", {-10.9168415f, -0.546019316f, -10.5555592f}, {-0.21581924f, -0.82585454f, 0.799313784f},
       5.61833191f, nullptr, 0, {}},
      {"down beside the side face", {-12.605f, 1, 0}, Vector3::down(), 3, nullptr, 0, {}},
      {"down just inside the side face", {-12.595f, 1, 0}, Vector3::down(), 3, "strip", 1, Vector3::up()},
      {"along the strip onto its end", {-10.8f, -0.5f, -12}, {0, 0, 1}, 3, "strip", 2, {0, 0, -1}},
      {"onto the side of a turned box", Vector3{20, -0.5f, 0} + side * 3, side * -2, 3, "turned", 1.2f, side},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool met = Physics::Raycast(c.origin, c.direction, hit, c.length);
    ASSERT_EQ(met, c.met != nullptr) << c.what;
    if (!met) continue;
    EXPECT_EQ(hit.gameObject()->name(), c.met) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
    EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 1e-4f) << c.what;
    EXPECT_NEAR(Vector3::Distance(hit.point, c.origin + c.direction.normalized() * c.distance), 0, 1e-4f) << c.what;
  }
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirTransforms) {
  const int fieldMask = LayerMask::GetMask("FieldCollider");
  GameObject& root = GameObject::Create("stage");
  GameObject& part = StaticBox("part", {0, -0.5f, 0}, {10, 1, 10}, &root.transform());
  part.setLayer(LayerMask::NameToLayer("FieldCollider"));
  EXPECT_TRUE(Physics::Raycast({4, 1, 0}, Vector3::down(), 2, fieldMask));

  root.transform().setLocalScale({0.5f, 1, 0.5f});  // the field shrinks
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({4, 1, 0}, Vector3::down(), 2, fieldMask));
  EXPECT_TRUE(Physics::Raycast({2, 1, 0}, Vector3::down(), 2, fieldMask));

  // Its own sizes change while its transform stays: 2 wide at this scale, then moved off centre.
  auto& box = *part.GetComponent<BoxCollider>();
  box.size = {4, 1, 4};
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({2, 1, 0}, Vector3::down(), 2, fieldMask));
  EXPECT_TRUE(Physics::Raycast({0.5f, 1, 0}, Vector3::down(), 2, fieldMask));
  box.center = {3, 0, 0};
  Steps(1);
  EXPECT_TRUE(Physics::Raycast({2, 1, 0}, Vector3::down(), 2, fieldMask));
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::down(), 2, fieldMask));
  box.size = {10, 1, 10};
  box.center = {};
  Steps(1);

  part.transform().setPosition({0, -20, 0});  // the part falls away
  EXPECT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::down(), 2, fieldMask)) << "queries see the last step";
  world().SyncTransforms();
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::down(), 2, fieldMask));

  // A body resting on a part that moves up is carried.
  part.transform().setPosition({0, -0.5f, 0});
  GameObject& ball = Ball("ball", {0, 0.5f, 0});
  Steps(20);
  part.transform().setPosition({0, 0.5f, 0});
  Steps(30);
  EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsTest, SphereColliderFollowsTheGrowingScale) {
  GameObject& ball = Ball("ball", {0, 0, 0});
  Body(ball).useGravity = false;
  auto distanceDown = [] {
    RaycastHit hit;
    return Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20) ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(distanceDown(), 9.5f, 1e-3f);
  for (int i = 1; i <= 5; ++i) {
    ball.transform().setLocalScale(1 + 0.2f * static_cast<float>(i));
    Steps(1);
    EXPECT_NEAR(distanceDown(), 10 - 0.5f * (1 + 0.2f * static_cast<float>(i)), 1e-3f) << "step " << i;
  }
  // A ball of size 0 keeps a small collider and a sane simulation.
  ball.transform().setLocalScale(0);
  Steps(1);
  const float d = distanceDown();
  EXPECT_GT(d, 9.9f);
  EXPECT_LT(d, 10.0f);

  StaticBox("floor", {0, -1.5f, 0}, {10, 1, 10});
  Body(ball).useGravity = true;
  Steps(100);
  const Vector3 p = ball.transform().position();
  EXPECT_NEAR(p.y, -1, 0.03f);
  EXPECT_NEAR(p.x, 0, 1e-3f);
}

TEST_F(PhysicsTest, DeactivatedOrDestroyedBodiesLeaveTheWorld) {
  StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& ball = Ball("ball", {0, 0.5f, 0});
  auto& log = ball.AddComponent<ContactLog>();
  Steps(5);
  ASSERT_EQ(world().bodyCount(), 1);
  ASSERT_EQ(log.collisions.size(), 1u);

  ball.SetActive(false);
  EXPECT_EQ(world().bodyCount(), 0);
  EXPECT_EQ(world().colliderCount(), 1);
  ball.transform().setPosition({0, 3, 0});
  Steps(10);
  EXPECT_EQ(ball.transform().position(), (Vector3{0, 3, 0})) << "not simulated while inactive";
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 6.5f));

  ball.transform().setPosition({0, 0.5f, 0});
  ball.SetActive(true);
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), 9.6f));
  Steps(5);
  EXPECT_EQ(log.collisions.size(), 2u) << "back in the world, touching again";

  engine::Destroy(ball);
  Steps(1);
  EXPECT_EQ(world().bodyCount(), 0);
  EXPECT_EQ(world().colliderCount(), 1);
}

TEST_F(PhysicsTest, CallbacksMayDeactivateAndDestroyDuringDispatch) {
  GameObject& floor = StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  auto& floorLog = floor.AddComponent<ContactLog>();
  GameObject& first = Ball("first", {-2, 0.6f, 0});
  auto& firstLog = first.AddComponent<ContactLog>();
  GameObject& second = Ball("second", {2, 0.6f, 0});
  int secondHeard = 0;
  second.AddComponent<ContactLog>().tally = &secondHeard;
  // The floor's callback runs first for both pairs (it was made first).
  floorLog.onCollision = [](const Collision& c) {
    c.gameObject->SetActive(false);
    if (c.gameObject->name() == "second") engine::Destroy(*c.gameObject);
  };

  Steps(30);
  EXPECT_EQ(floorLog.collisions.size(), 2u);
  EXPECT_TRUE(firstLog.collisions.empty()) << "its object was deactivated before its turn";
  EXPECT_EQ(secondHeard, 0);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_EQ(scene().Find("second"), nullptr);
  EXPECT_EQ(world().bodyCount(), 0);
  EXPECT_EQ(world().colliderCount(), 1);
}

struct UprightCase {
  const char* name;
  RigidbodyConstraints constraints;
  bool staysUpright;
};

class UprightTest : public PhysicsTest, public testing::WithParamInterface<UprightCase> {};

TEST_P(UprightTest, FighterHitHighUpTiltsOnlyWhenItsRotationIsFree) {
  StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& fighter = GameObject::Create("fighter");
  auto& capsule = fighter.AddComponent<CapsuleCollider>();
  capsule.center = {0, 1, 0};
  auto& body = fighter.AddComponent<Rigidbody>();
  body.constraints = GetParam().constraints;
  Steps(10);

  GameObject& ball = Ball("ball", {0, 1.8f, 3}, 0.3f);
  Body(ball).useGravity = false;
  Body(ball).mass = 5;
  Body(ball).setVelocity({0, 0, -15});
  Steps(30);

  EXPECT_LT(fighter.transform().position().z, -0.1f) << "pushed back";
  const Vector3 up = fighter.transform().up();
  if (GetParam().staysUpright) {
    EXPECT_NEAR(up.y, 1, 1e-5f);
  } else {
    EXPECT_LT(up.y, 0.99f);
  }
}

INSTANTIATE_TEST_SUITE_P(Constraints, UprightTest,
                         testing::Values(UprightCase{"Free", RigidbodyConstraints::None, false},
                                         UprightCase{"FrozenXZ",
                                                     RigidbodyConstraints::FreezeRotationX |
                                                         RigidbodyConstraints::FreezeRotationZ,
                                                     true},
                                         UprightCase{"FrozenAll", RigidbodyConstraints::FreezeRotation, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, KinematicBodyGoesWhereItsTransformIsAndRestartsAtRest) {
  StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& fighter = Ball("fighter", {0, 0.5f, 0});
  Rigidbody& body = Body(fighter);
  Steps(5);
  body.setVelocity({0, -20, 0});
  body.isKinematic = true;
  for (int i = 1; i <= 20; ++i) {
    fighter.transform().setPosition({0, 0.5f + 0.2f * static_cast<float>(i), 0});
    Steps(1);
  }
  EXPECT_EQ(fighter.transform().position(), (Vector3{0, 4.5f, 0})) << "no gravity, no velocity";
  body.AddForce({0, 1000, 0}, ForceMode::Acceleration);  // ignored while kinematic

  body.isKinematic = false;
  Steps(1);
  EXPECT_NEAR(body.velocity().y, -kGravity * kStep, 1e-5f) << "falls from rest";
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirParentsBody) {
  StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& fighter = GameObject::Create("fighter");
  fighter.transform().setPosition({0, 3, 0});
  GameObject& feet = StaticBox("feet", {0, 2.5f, 0}, {1, 1, 1}, &fighter.transform());
  auto& log = fighter.AddComponent<ContactLog>();
  auto& body = fighter.AddComponent<Rigidbody>();  // after the collider: it takes it over
  Steps(1);
  EXPECT_EQ(feet.GetComponent<BoxCollider>()->attachedRigidbody(), &body);
  Steps(100);
  EXPECT_NEAR(feet.transform().position().y, 0.5f, 0.03f) << "the child box stands on the floor";
  EXPECT_NEAR(fighter.transform().position().y, 1, 0.03f);
  ASSERT_EQ(log.collisions.size(), 1u) << "the body's object hears its child's contacts";
  EXPECT_EQ(log.collisions[0].contacts[0].thisCollider, feet.GetComponent<BoxCollider>());
}

TEST_F(PhysicsTest, FastSmallBallDoesNotCrossAThinPart) {
  StaticBox("wall", {0, 0, 0}, {4, 4, 0.1f});
  GameObject& ball = Ball("ball", {0, 0, 2}, 0.14f);
  Body(ball).useGravity = false;
  Body(ball).setVelocity({0, 0, -60});  // 1.2 units per step
  Steps(10);
  EXPECT_GT(ball.transform().position().z, 0);
}

// The same scene from scratch gives the same poses to the last bit.
std::vector<Vector3> RunPile() {
  engine::RunState::Reset();
  engine::Scene scene;
  StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  std::vector<GameObject*> balls;
  for (int i = 0; i < 8; ++i) {
    const float f = static_cast<float>(i);
    balls.push_back(&Ball("ball", {0.3f * f - 1, 1 + 0.9f * f, 0.2f * f}, 0.4f));
  }
  GameObject& fighter = GameObject::Create("fighter");
  fighter.AddComponent<CapsuleCollider>().center = {0, 1, 0};
  fighter.AddComponent<Rigidbody>().constraints = RigidbodyConstraints::FreezeRotation;
  balls.push_back(&fighter);
  for (int i = 0; i < 150; ++i) {
    fighter.GetComponent<Rigidbody>()->AddForce({1, 0, 0.5f}, ForceMode::Acceleration);
    scene.RunFrame(kStep);
  }
  std::vector<Vector3> poses;
  for (GameObject* go : balls) {
    poses.push_back(go->transform().position());
    const Quaternion q = go->transform().rotation();
    poses.push_back({q.x, q.y, q.z});
  }
  return poses;
}

TEST(PhysicsDeterminism, TheSameSceneRunsTheSameTwice) {
  const std::vector<Vector3> first = RunPile();
  const std::vector<Vector3> second = RunPile();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
  EXPECT_NE(first[0], (Vector3{-1, 1, 0})) << "the pile moved";
}

// The touching pairs kept between steps, against the colliders registered now.
TEST(TouchingPairsFaultTest, NamesAPairOutOfOrderReversedOrOfAColliderThatLeft) {
  auto key = [](std::uint64_t a, std::uint64_t b) { return (a << 32) | b; };
  struct Case {
    std::vector<std::uint64_t> touching;
    std::vector<std::uint32_t> live;
    std::optional<std::string> fault;
  };
  const std::vector<Case> cases = {
      {{}, {}, std::nullopt},
      {{key(1, 2), key(1, 5), key(2, 5)}, {5, 2, 1}, std::nullopt},
      {{key(1, 5), key(1, 2)}, {1, 2, 5}, "touching pair (1, 2) is out of order after (1, 5)"},
      {{key(1, 2), key(1, 2)}, {1, 2}, "touching pair (1, 2) is out of order after (1, 2)"},
      {{key(5, 2)}, {2, 5}, "touching pair (5, 2) does not have the lower serial first"},
      {{key(1, 2), key(2, 3)}, {1, 3}, "touching pair (1, 2) names a collider that has left the world"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::detail::TouchingPairsFault(c.touching, c.live), c.fault);
  }
}

}  // namespace

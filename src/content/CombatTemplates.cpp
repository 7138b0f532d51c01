#include "content/CombatTemplates.h"

#include <memory>
#include <utility>

#include "combat/fighter/AnimationRescue.h"
#include "combat/pools/BasePoolMan.h"
#include "combat/fighter/BigSnowBall.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "combat/pools/ParticleSysPool.h"
#include "combat/pools/RenderPoolTrail.h"
#include "engine/core/GameObject.h"
#include "engine/core/PositionConstraint.h"
#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector3;
using namespace combat_physics;

namespace {

engine::MeshRenderer& AddMesh(GameObject& go, Mesh::Shape shape, Vector3 size, Vector3 centre, Color color) {
  auto& renderer = go.AddComponent<engine::MeshRenderer>();
  renderer.mesh = Mesh::Make(shape, size, centre);
  renderer.materials.push_back(std::make_shared<engine::Material>(go.name(), color));
  return renderer;
}

}  // namespace

engine::Prefab SnowBallTemplate(engine::Transform* mainCamera) {
  engine::Ref<engine::Transform> camera(mainCamera);
  return engine::Prefab("SnowBall", [camera](GameObject& root) {
    root.setTag("SnowBall");
    // The rules move a ball themselves (0.28 per step, snapped to the anchor while held), so the
    // body only adds gravity, falls and the ball-against-ball kick:
    //  - gravity off until launch or bounce, as the rules expect of a fresh ball;
    //  - light (0.2 against a fighter's 1): a ball that runs into a fighter barely shoves it by
    //    contact, the knock-back rule does the pushing;
    //  - rotation frozen: the body must keep the heading it was launched with, since the hit
    //    centre is its position plus half its forward; the visible roll is the model's;
    //  - no friction and no bounce: the ball slides at the rule's speed instead of being braked
    //    or hopping on the ground;
    //  - a little drag so a ball kicked up by a bounce does not fly off for good.
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.mass = kBallMass;
    body.useGravity = false;
    body.drag = kBallDrag;
    body.constraints = engine::RigidbodyConstraints::FreezeRotation;
    // Unit sphere whose bottom-rear sits on the root: scaled by Size it grows forward and up
    // from the anchor, never into the ground or back into its fighter.
    auto& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.radius = 0.5f;
    sphere.center = {0, 0.5f, 0.5f};
    sphere.material = {kBallBounciness, kBallFriction};

    // First child: the model, at the ball's centre (also where crash effects appear).
    GameObject& model = GameObject::Create("Model", &root.transform());
    model.transform().setLocalPosition({0, 0.5f, 0.5f});
    AddMesh(model, Mesh::Shape::Sphere, {1, 1, 1}, {}, Color::FromBytes(240, 246, 255));

    auto& ball = root.AddComponent<BigSnowBall>();
    ball.rigid = &body;
    ball.modelTransform = &model.transform();
    ball.mainCamera = camera;
  });
}

namespace {

engine::Prefab EffectTemplate(const char* name, Color color, int burst, float speed, float size) {
  return engine::Prefab(name, [=](GameObject& root) {
    auto& ps = root.AddComponent<engine::ParticleSystem>();
    ps.duration = 0.4f;
    ps.burstCount = burst;
    ps.startSpeed = speed;
    ps.startLifetime = 0.5f;
    ps.startSize = size;
    ps.startColor = color;
    auto& effect = root.AddComponent<ParticleSysPool>();
    effect.particles.emplace_back(&ps);
  });
}

}  // namespace

engine::Prefab CrashEffectTemplate() { return EffectTemplate("CrashEffect", Color::white(), 24, 4.0f, 0.35f); }

engine::Prefab BlowEffectTemplate() {
  return EffectTemplate("BlowEffect", Color::FromBytes(255, 226, 120), 12, 2.5f, 0.25f);
}

engine::Prefab WheelTrailTemplate() {
  return engine::Prefab("WheelTrail", [](GameObject& root) {
    auto& trail = root.AddComponent<engine::TrailRenderer>();
    trail.time = 0;  // draws nothing until play starts or a skin model sets its time
    trail.startWidth = 0.18f;
    trail.endWidth = 0.1f;
    trail.color = Color(0.75f, 0.8f, 0.9f, 0.6f);
    root.AddComponent<RenderPoolTrail>().trail = &trail;
  });
}

HoldBigBallActor& BuildFighter(GameObject& root) {
  root.setTag("Player");
  // Knock-back is an acceleration for one step: (size + 1) * 750 gives a size-1 ball's victim
  // 30 units/s sideways and 21 up, which undamped would throw it 22 units high and far out of
  // the arena. Drag decides how far a hit carries: the sideways speed dies away at its rate, so
  // a throw ends near (size + 1) * 15 / drag units away and grows with the ball, the first ball
  // (0.6) shoving a rival some 8 units and a ball of size 2 or more clearing the field from the
  // middle. Gravity decides how long the hop lasts. With the world's gravity alone the hop is
  // 2.5 s and a fighter over the edge sinks at g / drag, about 3 units/s, so it is out seconds
  // after the blow. Three times the world's pull (ExtraGravity) and drag 2.8 keep the distances
  // of drag 3 within a few percent while a size-1 hit lands in about 1 s, and a fighter that goes
  // over the edge is in the dead area within about a second and a half of the blow. Mass does
  // not change the knock-back; 1 against the ball's 0.2 keeps contact shoves small.
  auto& body = root.AddComponent<engine::Rigidbody>();
  body.mass = kFighterMass;
  body.drag = kFighterDrag;
  // Steering sets the heading each step; a body free to tip would roll over on every hit.
  body.constraints = engine::RigidbodyConstraints::FreezeRotation;
  auto& weight = root.AddComponent<ExtraGravity>();
  weight.body = &body;
  weight.acceleration = kFighterExtraGravity;

  // Solid body: feet at the root so the ground probe (0.1 up, 0.2 down) finds the field while
  // standing; no bounce so a landing stays landed.
  auto& capsule = root.AddComponent<engine::CapsuleCollider>();
  capsule.radius = kFighterRadius;
  capsule.height = kFighterHeight;
  capsule.center = {0, kFighterHeight / 2, 0};
  capsule.material = {0.0f, kFighterFriction};
  // One collider only. A "personal space" trigger around the body would let the push-apart
  // rule act on fighters that meet, but it costs about a third of a play step (it overlaps the
  // field and its own ball every step), and a fighter with two colliders enters the dead area
  // twice per fall. The solid capsules already keep fighters apart.

  // Where a held ball sits: just ahead of the body (the ball grows forward from here) and a
  // hair above the ground so a held ball does not scrape the field.
  GameObject& anchor = GameObject::Create("SnowBallHoldPos", &root.transform());
  anchor.transform().setLocalPosition({0, kHoldAnchorLift, kHoldAnchorForward});

  // No model of its own: the character skin manager dresses every fighter in a skin model.

  auto& fighter = root.AddComponent<HoldBigBallActor>();
  fighter.rigid = &body;
  fighter.snowBallHoldPos = &anchor.transform();
  // 0.05 per step at unit factor: about 5 units/s with an empty ball, 3 with the first one,
  // slowing toward 2.5 as the ball grows; a 26-unit field is crossed in 5-10 s.
  fighter.MoveSensitivity = kMoveSensitivity;
  // A quarter of the way per step: a full turn-around in about a fifth of a second.
  fighter.RotateSensitivity = kRotateSensitivity;
  fighter.DefScale = 1;
  return fighter;
}

void ExtraGravity::FixedUpdate() {
  if (!body) body = GetComponent<engine::Rigidbody>();
  // A kinematic body ignores forces anyway; a carried (rescued) fighter is kinematic.
  if (body && body->useGravity) body->AddForce({0, -acceleration, 0}, engine::ForceMode::Acceleration);
}

engine::Prefab FighterTemplate(std::function<void(GameObject& root)> addInput) {
  return engine::Prefab("Fighter", [addInput = std::move(addInput)](GameObject& root) {
    HoldBigBallActor& fighter = BuildFighter(root);
    if (addInput) addInput(root);
    if (!fighter.input) fighter.input = root.GetComponent<IRimeholtInput>();
  });
}

AnimationRescue& BuildRescueClaw(HoldBigBallActor& fighter) {
  engine::SceneBuild build;
  GameObject& rig = GameObject::Create("RescueClawRig");
  auto& constraint = rig.AddComponent<engine::PositionConstraint>();
  constraint.source = &fighter.transform();
  constraint.constraintActive = false;

  GameObject& claw = GameObject::Create("RescueClaw", &rig.transform());
  AddMesh(claw, Mesh::Shape::Box, {1.2f, 0.25f, 1.2f}, {0, 0.6f, 0}, Color::FromBytes(200, 60, 60));
  GameObject& arm1 = GameObject::Create("Arm1", &claw.transform());
  arm1.transform().setLocalPosition({0.5f, 0.5f, 0});
  AddMesh(arm1, Mesh::Shape::Box, {0.12f, 1.0f, 0.3f}, {0, -0.5f, 0}, Color::FromBytes(160, 160, 170));
  GameObject& arm2 = GameObject::Create("Arm2", &claw.transform());
  arm2.transform().setLocalPosition({-0.5f, 0.5f, 0});
  AddMesh(arm2, Mesh::Shape::Box, {0.12f, 1.0f, 0.3f}, {0, -0.5f, 0}, Color::FromBytes(160, 160, 170));

  auto& rescue = claw.AddComponent<AnimationRescue>();
  rescue.playerConstraint = &constraint;
  rescue.arm1 = &arm1.transform();
  rescue.arm2 = &arm2.transform();
  fighter.RescueObject = &rescue;
  return rescue;
}

BasePoolMan& BuildPools(engine::Transform* mainCamera, int enemyNum) {
  engine::SceneBuild build;
  GameObject& holder = GameObject::Create("BasePoolMan");
  auto& pools = holder.AddComponent<BasePoolMan>();
  pools.snowballTemplate = SnowBallTemplate(mainCamera);
  pools.crashEffectTemplate = CrashEffectTemplate();
  pools.blowEffectTemplate = BlowEffectTemplate();
  pools.wheelTrailTemplate = WheelTrailTemplate();
  pools.fallbackEnemyNum = enemyNum;
  return pools;
}

}  // namespace content

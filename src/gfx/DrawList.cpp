#include "gfx/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace gfx {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

Mat4 WorldMatrix(const engine::Transform& t) {
  Mat4 local = Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  return t.parent() ? WorldMatrix(*t.parent()) * local : local;
}

void Put(float out[4], Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// A number in [0, 1) that looks random but depends on `n` alone.
float Hash01(std::uint32_t n) {
  n ^= n >> 16;
  n *= 0x7feb352du;
  n ^= n >> 15;
  n *= 0x846ca68bu;
  n ^= n >> 16;
  return static_cast<float>(n >> 8) / static_cast<float>(1u << 24);
}

constexpr float kGoldenAngle = 2.39996323f;
constexpr int kMaxParticlesPerBurst = 4096;
constexpr int kMaxLiveBursts = 32;

}  // namespace

std::size_t DrawList::instanceCount() const {
  std::size_t n = 0;
  for (const Batch& b : batches) n += b.instances.size();
  return n;
}

View MakeView(const engine::Camera* camera, int width, int height) {
  View v;
  float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  Quaternion rotation;
  float fov = 60, nearZ = 0.3f, farZ = 1000;
  bool ortho = false;
  float orthoSize = 5;
  if (camera) {
    const engine::Transform& t = camera->transform();
    v.eye = t.position();
    rotation = t.rotation();
    fov = camera->fieldOfView;
    nearZ = camera->nearClipPlane;
    farZ = camera->farClipPlane;
    ortho = camera->orthographic;
    orthoSize = camera->orthographicSize;
    v.background = camera->backgroundColor;
  } else {
    v.eye = kDefaultEye;
    rotation = Quaternion::LookRotation(-kDefaultEye);
    v.background = kDefaultBackground;
  }
  v.right = rotation * Vector3::right();
  v.up = rotation * Vector3::up();
  // The camera looks along its +z with +x to the right of the picture; GL's eye space looks
  // along -z, so the camera's z is turned round.
  v.view = Mat4::Scale({1, 1, -1}) * Mat4::Rotate(Quaternion::Inverse(rotation)) * Mat4::Translate(-v.eye);
  v.projection = ortho ? Mat4::Orthographic(orthoSize * aspect, orthoSize, nearZ, farZ)
                       : Mat4::Perspective(fov, aspect, nearZ, farZ);
  return v;
}

bool ParticleAt(const engine::ParticleSystem& system, int index, float age, Vector3 origin, Particle& out) {
  if (age < 0 || index < 0) return false;
  const auto i = static_cast<std::uint32_t>(index);
  float life = system.startLifetime * (0.6f + 0.4f * Hash01(i * 3 + 1));
  if (age >= life) return false;
  // Directions spread evenly over a cone round +y (a golden-angle spiral), speeds vary a little.
  float n = static_cast<float>(std::max(system.burstCount, 1));
  float y = 1.0f - 0.8f * (static_cast<float>(index) + 0.5f) / n;
  float r = std::sqrt(std::max(0.0f, 1 - y * y));
  float phi = static_cast<float>(index) * kGoldenAngle;
  Vector3 dir{r * std::sin(phi), y, r * std::cos(phi)};
  float speed = system.startSpeed * (0.5f + 0.5f * Hash01(i * 3 + 2));
  out.position = origin + dir * (speed * age) + Vector3{0, -0.5f * system.gravity * age * age, 0};
  float t = age / life;
  out.size = system.startSize * (1 - 0.7f * t);
  out.color = system.startColor;
  out.color.a *= 1 - t;
  return true;
}

void CollectParticles(const engine::ParticleSystem& system, Vector3 origin, std::vector<Particle>& out) {
  if (!system.isPlaying()) return;
  const float time = system.time();
  const int count = std::min(system.burstCount, kMaxParticlesPerBurst);
  std::vector<float> ages;
  if (system.loop && system.duration > 0) {
    int latest = static_cast<int>(std::floor(time / system.duration));
    for (int k = latest; k >= 0 && static_cast<int>(ages.size()) < kMaxLiveBursts; --k) {
      float age = time - static_cast<float>(k) * system.duration;
      if (age >= system.startLifetime) break;
      ages.push_back(age);
    }
  } else {
    ages.push_back(time);
  }
  Particle p;
  for (float age : ages)
    for (int i = 0; i < count; ++i)
      if (ParticleAt(system, i, age, origin, p)) out.push_back(p);
}

void BuildTrail(const engine::TrailRenderer& trail, Vector3 head, Vector3 eye, double now,
                std::vector<EffectVertex>& out) {
  if (trail.time <= 0) return;
  struct P {
    Vector3 position;
    double age;
  };
  std::vector<P> points;
  for (const auto& p : trail.points()) points.push_back({p.position, now - p.born});
  if (trail.emitting && (points.empty() || Vector3::Distance(points.back().position, head) > 1e-4f))
    points.push_back({head, 0});
  if (points.size() < 2) return;

  std::vector<Vector3> left(points.size()), right(points.size());
  std::vector<Color> colors(points.size());
  Vector3 lastSide{1, 0, 0};
  for (std::size_t k = 0; k < points.size(); ++k) {
    Vector3 a = points[k == 0 ? 0 : k - 1].position;
    Vector3 b = points[k + 1 < points.size() ? k + 1 : k].position;
    Vector3 side = Vector3::Cross(b - a, eye - points[k].position);
    // Seen end-on the ribbon has no width of its own; keep the last good side.
    if (side.sqrMagnitude() > 1e-12f) lastSide = side.normalized();
    float t = std::clamp(static_cast<float>(points[k].age / trail.time), 0.0f, 1.0f);
    float half = 0.5f * engine::Mathf::LerpUnclamped(trail.startWidth, trail.endWidth, t);
    left[k] = points[k].position - lastSide * half;
    right[k] = points[k].position + lastSide * half;
    colors[k] = trail.color;
    colors[k].a *= 1 - t;
  }
  auto emit = [&](Vector3 p, Color c) {
    out.push_back(EffectVertex{{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, {0, 0}});
  };
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    emit(left[k], colors[k]);
    emit(right[k], colors[k]);
    emit(right[k + 1], colors[k + 1]);
    emit(left[k], colors[k]);
    emit(right[k + 1], colors[k + 1]);
    emit(left[k + 1], colors[k + 1]);
  }
}

namespace {

// The first active directional light is the sun.
void CollectLight(engine::Scene& scene, View& view) {
  view.ambient = engine::RenderSettings::ambientLight();
  for (engine::Light* light : scene.FindObjectsOfType<engine::Light>()) {
    if (!light->isActiveAndEnabled() || light->type != engine::LightType::Directional) continue;
    view.sunDirection = light->transform().forward();
    view.sun = {light->color.r * light->intensity, light->color.g * light->intensity,
                light->color.b * light->intensity, 1};
    break;
  }
}

using BatchIndex = std::map<std::pair<Pass, MeshKey>, std::size_t>;

Color Tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

void AddRenderer(const engine::MeshRenderer& r, const Mat4* place, Color tint, DrawList& list, BatchIndex& batchOf) {
  const engine::Mesh& mesh = *r.mesh;
  const engine::Material* first = r.materials.empty() ? nullptr : r.materials[0].get();
  const engine::Material* second = r.materials.size() > 1 && r.materials[1] ? r.materials[1].get() : first;
  Color top = Tinted(first ? first->color() : Color::white(), tint);
  Color side = second ? Tinted(second->color(), tint) : top;
  Pass pass = Pass::Opaque;
  if (first && first->HasProperty("_SunColor")) {
    pass = Pass::Sea;
    side = Tinted(first->GetColor("_SunColor"), tint);
  } else if (top.a < 0.999f || side.a < 0.999f) {
    pass = Pass::Transparent;
  }
  if (top.a <= 0 && side.a <= 0) return;

  Instance inst;
  Mat4 model = WorldMatrix(r.transform()) * ShapeMatrix(mesh);
  if (place) model = *place * model;
  std::copy(model.m.begin(), model.m.end(), inst.model);
  auto normal = model.NormalMatrix();
  std::copy(normal.begin(), normal.end(), inst.normal);
  Put(inst.top, top);
  Put(inst.side, side);

  auto key = std::make_pair(pass, MeshKey::Of(mesh));
  auto [it, added] = batchOf.emplace(key, list.batches.size());
  if (added) list.batches.push_back(Batch{key.second, pass, {}});
  list.batches[it->second].instances.push_back(inst);
}

void SortByPass(DrawList& list) {
  std::stable_sort(list.batches.begin(), list.batches.end(),
                   [](const Batch& a, const Batch& b) { return a.pass < b.pass; });
}

}  // namespace

void CollectSubtree(const engine::GameObject& root, const Mat4& place, Color tint, DrawList& list) {
  BatchIndex batchOf;
  for (std::size_t i = 0; i < list.batches.size(); ++i)
    batchOf.emplace(std::make_pair(list.batches[i].pass, list.batches[i].key), i);
  for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
    if (r->isActiveAndEnabled() && r->mesh) AddRenderer(*r, &place, tint, list, batchOf);
  }
  SortByPass(list);
}

DrawList Collect(engine::Scene& scene, int width, int height, double time) {
  DrawList list;
  list.view = MakeView(engine::Camera::main(), width, height);
  CollectLight(scene, list.view);

  BatchIndex batchOf;
  for (engine::MeshRenderer* r : scene.FindObjectsOfType<engine::MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || !r->mesh || r->gameObject().layer() == kUiLayer) continue;
    AddRenderer(*r, nullptr, Color::white(), list, batchOf);
  }
  SortByPass(list);

  for (engine::TrailRenderer* trail : scene.FindObjectsOfType<engine::TrailRenderer>()) {
    if (trail->isActiveAndEnabled() && trail->gameObject().layer() != kUiLayer)
      BuildTrail(*trail, trail->transform().position(), list.view.eye, time, list.effects);
  }
  std::vector<Particle> particles;
  for (engine::ParticleSystem* system : scene.FindObjectsOfType<engine::ParticleSystem>()) {
    if (system->isActiveAndEnabled() && system->gameObject().layer() != kUiLayer)
      CollectParticles(*system, system->transform().position(), particles);
  }
  const Vector3 r = list.view.right, u = list.view.up;
  for (const Particle& p : particles) {
    Vector3 dx = r * (p.size * 0.5f), dy = u * (p.size * 0.5f);
    constexpr float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
      Vector3 c = p.position + dx * kCorner[k][0] + dy * kCorner[k][1];
      list.effects.push_back(
          EffectVertex{{c.x, c.y, c.z}, {p.color.r, p.color.g, p.color.b, p.color.a}, {kCorner[k][0], kCorner[k][1]}});
    }
  }
  return list;
}

}  // namespace gfx

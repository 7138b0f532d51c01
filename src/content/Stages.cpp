#include "content/Stages.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/field/ScopeField.h"
#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Renderers.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Quaternion;
using engine::Vector3;

namespace content {
namespace {

// The walkable top of every field is at y = 0; parts are this thick below it.
constexpr float kThickness = 1.0f;

struct Look {
  Color top;
  Color side;
};

struct Box {
  Vector3 center;
  Vector3 size;
  float yawDegrees = 0;
};

// A part rests at local (0, 0, 0) without rotation; its shape sits in its own local space.
GameObject& MakePart(GameObject& parent, const std::string& name, std::shared_ptr<const Mesh> mesh,
                     const std::vector<Box>& colliders, const Look& look) {
  GameObject& part = GameObject::Create(name, &parent.transform());
  auto& renderer = part.AddComponent<engine::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.materials = {std::make_shared<engine::Material>(name + " top", look.top),
                        std::make_shared<engine::Material>(name + " side", look.side)};
  const int fieldLayer = engine::LayerMask::NameToLayer("FieldCollider");
  // Rotated boxes need objects of their own; the part moves (and falls) with all of them.
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    GameObject& holder = GameObject::Create(name + " collider " + std::to_string(i), &part.transform());
    holder.setLayer(fieldLayer);
    holder.transform().setLocalPosition(colliders[i].center);
    holder.transform().setLocalRotation(Quaternion::Euler(0, colliders[i].yawDegrees, 0));
    auto& box = holder.AddComponent<engine::BoxCollider>();
    box.size = colliders[i].size;
  }
  return part;
}

void AddSpawnPoints(GameObject& parent, int count, float radius, float startDegrees) {
  for (int i = 0; i < count; ++i) {
    float angle = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(count)) * engine::Mathf::Deg2Rad;
    GameObject& point = GameObject::Create("spawn " + std::to_string(i), &parent.transform());
    point.transform().setLocalPosition({radius * std::sin(angle), 0, radius * std::cos(angle)});
  }
}

ScopeField& MakeStage(engine::Transform* parent, const std::string& name, GameObject*& spawns, GameObject*& parts) {
  GameObject& root = GameObject::Create(name, parent);
  spawns = &GameObject::Create("SpawnPoints", &root.transform());
  parts = &GameObject::Create("BreakableParts", &root.transform());
  auto& field = root.AddComponent<ScopeField>();
  field.SpawnPointParent = spawns;
  field.BreakablePartParent = parts;
  return field;
}

// A round field: a centre disc and a ring of twelve wedges that break in turn around it.
ScopeField& RoundOfWedges(engine::Transform* parent) {
  GameObject *spawns, *parts;
  ScopeField& field = MakeStage(parent, "Stage Wedges", spawns, parts);
  const Look centre{Color::FromBytes(236, 244, 252), Color::FromBytes(150, 180, 214)};
  const Look ring[2] = {{Color::FromBytes(214, 232, 250), Color::FromBytes(120, 156, 200)},
                        {Color::FromBytes(196, 220, 246), Color::FromBytes(104, 140, 190)}};
  const float inner = 4.5f, outer = 14.0f;
  MakePart(*parts, "centre", Mesh::Make(Mesh::Shape::Cylinder, {2 * inner, kThickness / 2, 2 * inner}, {0, -kThickness / 2, 0}),
           {{{0, -kThickness / 2, 0}, {inner * 1.5f, kThickness, inner * 1.5f}, 0},
            {{0, -kThickness / 2, 0}, {inner * 1.5f, kThickness, inner * 1.5f}, 45}},
           centre);
  const int wedges = 12;
  const float sweep = 360.0f / wedges;
  for (int i = 0; i < wedges; ++i) {
    const float start = sweep * static_cast<float>(i);
    const float mid = (start + sweep / 2) * engine::Mathf::Deg2Rad;
    const Vector3 radial{std::sin(mid), 0, std::cos(mid)};
    // Two boxes follow the sector: a narrow one inside and a wide one outside.
    const float r1 = inner + (outer - inner) * 0.25f, r2 = inner + (outer - inner) * 0.75f;
    const float halfSweep = sweep / 2 * engine::Mathf::Deg2Rad;
    std::vector<Box> boxes = {
        {radial * r1 + Vector3{0, -kThickness / 2, 0}, {2 * r1 * std::tan(halfSweep), kThickness, (outer - inner) / 2}, start + sweep / 2},
        {radial * r2 + Vector3{0, -kThickness / 2, 0}, {2 * r2 * std::tan(halfSweep), kThickness, (outer - inner) / 2}, start + sweep / 2},
    };
    MakePart(*parts, "wedge " + std::to_string(i + 1), Mesh::Wedge(inner, outer, start, sweep, kThickness, {0, -kThickness / 2, 0}), boxes,
             ring[i % 2]);
  }
  AddSpawnPoints(*spawns, 8, 9.5f, 22.5f);
  return field;
}

// A square of tiles: the centre tile stays, the outermost tiles break first.
ScopeField& SquareOfTiles(engine::Transform* parent) {
  GameObject *spawns, *parts;
  ScopeField& field = MakeStage(parent, "Stage Tiles", spawns, parts);
  const float tile = 5.0f;
  struct Cell {
    int x, z;
  };
  std::vector<Cell> cells;
  for (int x = -2; x <= 2; ++x)
    for (int z = -2; z <= 2; ++z) cells.push_back({x, z});
  // Child order: nearest first, so that the last children (the corners) break first.
  std::stable_sort(cells.begin(), cells.end(),
                   [](Cell a, Cell b) { return a.x * a.x + a.z * a.z < b.x * b.x + b.z * b.z; });
  const Look looks[2] = {{Color::FromBytes(250, 244, 232), Color::FromBytes(196, 170, 140)},
                         {Color::FromBytes(240, 228, 210), Color::FromBytes(180, 152, 122)}};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Vector3 c{cells[i].x * tile, -kThickness / 2, cells[i].z * tile};
    const Vector3 size{tile * 0.98f, kThickness, tile * 0.98f};
    MakePart(*parts, "tile " + std::to_string(i), Mesh::Make(Mesh::Shape::Box, size, c), {{c, size, 0}},
             looks[(cells[i].x + cells[i].z + 10) % 2]);
  }
  AddSpawnPoints(*spawns, 8, 8.5f, 0);
  return field;
}

// Long strips side by side: the middle strip stays, the outer ones go first, left and right in turn.
ScopeField& StripsSideBySide(engine::Transform* parent) {
  GameObject *spawns, *parts;
  ScopeField& field = MakeStage(parent, "Stage Strips", spawns, parts);
  const float width = 3.6f, length = 26.0f;
  const Look looks[2] = {{Color::FromBytes(226, 246, 236), Color::FromBytes(120, 190, 160)},
                         {Color::FromBytes(208, 238, 222), Color::FromBytes(100, 170, 140)}};
  std::vector<int> order = {0};
  for (int k = 1; k <= 3; ++k) {
    order.push_back(-k);
    order.push_back(k);
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Vector3 c{order[i] * width, -kThickness / 2, 0};
    const Vector3 size{width * 0.97f, kThickness, length - 2.0f * static_cast<float>(std::abs(order[i]))};
    MakePart(*parts, "strip " + std::to_string(i), Mesh::Make(Mesh::Shape::Box, size, c), {{c, size, 0}},
             looks[static_cast<std::size_t>(std::abs(order[i]) % 2)]);
  }
  AddSpawnPoints(*spawns, 8, 8.0f, 45);
  return field;
}

}  // namespace

std::vector<ScopeField*> BuildStages(engine::Transform* parent) {
  return {&RoundOfWedges(parent), &SquareOfTiles(parent), &StripsSideBySide(parent)};
}

}  // namespace content

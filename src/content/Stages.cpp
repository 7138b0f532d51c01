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
// How far each collider reaches past its drawn edges (half on each side).
constexpr float kSeamOverlap = 0.004f;
// How round shapes are drawn: a disc's outline has a corner every 15 degrees, a wedge's arcs
// one every 7.5 degrees. Colliders follow those outlines, not the ideal circle.
constexpr float kDiscCornerDegrees = 15.0f;
constexpr float kWedgeSegmentDegrees = 7.5f;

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
    // Boxes that meet share a face, and a ray down that plane (or one rounded to either side of
    // it) would find neither: each reaches over its neighbour by a hair.
    box.size = colliders[i].size + Vector3{kSeamOverlap, 0, kSeamOverlap};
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

// A box lying along the direction `degrees` about +y from +z: `along` is its extent on that
// direction, `across` its extent on the direction of increasing angle (local +x of a box turned
// by `degrees`), both measured from the field's centre.
Box RadialBox(float degrees, float along0, float along1, float across0, float across1) {
  const float a = degrees * engine::Mathf::Deg2Rad;
  const Vector3 radial{std::sin(a), 0, std::cos(a)};
  const Vector3 tangent{std::cos(a), 0, -std::sin(a)};
  const Vector3 centre = radial * ((along0 + along1) / 2) + tangent * ((across0 + across1) / 2);
  return {centre + Vector3{0, -kThickness / 2, 0}, {across1 - across0, kThickness, along1 - along0}, degrees};
}

// The centre disc is drawn as a regular polygon with a corner every kDiscCornerDegrees, the ring
// around it with a corner every kWedgeSegmentDegrees on the same circle, so between an edge of
// the disc and the two ring edges beside it lies a sliver (up to 4 hundredths wide) that neither
// covers. Each box spans the disc through its centre across the middles of two opposite edges,
// exactly as wide as an edge, and reaches out to the circle, so that it covers the sliver too;
// where the ring has fallen away it overhangs the drawn edge by no more than the sliver's width.
std::vector<Box> DiscColliders(float radius) {
  const float half = kDiscCornerDegrees / 2;
  const float halfEdge = radius * std::sin(half * engine::Mathf::Deg2Rad);
  std::vector<Box> boxes;
  for (float a = half; a < 180.0f; a += kDiscCornerDegrees) boxes.push_back(RadialBox(a, -radius, radius, -halfEdge, halfEdge));
  return boxes;
}

// A wedge is drawn as quadrilaterals of kWedgeSegmentDegrees each, between rays from the centre;
// the inner and outer edge of each are square to its middle ray, so one box on that ray meets
// both. The slanted sides are what a box cannot follow: inside the wedge a box may reach over
// its neighbour, but along the wedge's two ends (which border other wedges that break away) a
// thin strip lies exactly on the end line, and the outermost boxes stop short of it.
std::vector<Box> WedgeColliders(float inner, float outer, float start, float sweep) {
  const int segments = std::max(1, static_cast<int>(std::ceil(sweep / kWedgeSegmentDegrees - 1e-4f)));
  const float step = sweep / static_cast<float>(segments);
  const float half = step / 2 * engine::Mathf::Deg2Rad;
  const float innerChord = inner * std::cos(half), outerChord = outer * std::cos(half);
  const float innerHalf = inner * std::sin(half), outerHalf = outer * std::sin(half);
  std::vector<Box> boxes;
  for (int s = 0; s < segments; ++s) {
    const float lowSide = s == 0 ? innerHalf : outerHalf;
    const float highSide = s == segments - 1 ? innerHalf : outerHalf;
    boxes.push_back(RadialBox(start + step * (static_cast<float>(s) + 0.5f), innerChord, outerChord, -lowSide, highSide));
  }
  // Wide enough to reach the outermost boxes where the wedge is widest.
  const float strip = (outerHalf - innerHalf) * std::cos(half) + 0.03f;
  boxes.push_back(RadialBox(start, inner, outer, 0, strip));
  boxes.push_back(RadialBox(start + sweep, inner, outer, -strip, 0));
  return boxes;
}

// A round field: a centre disc and two rings of twelve wedges around it. The outer ring breaks
// first, wedge after wedge round the field, then the inner one. Rivals keep clear of the rim
// (they probe 5 units ahead for ground) and start around points on the inner ring, so the parts
// that go first are the ones fewest stand on.
ScopeField& RoundOfWedges(engine::Transform* parent) {
  GameObject *spawns, *parts;
  ScopeField& field = MakeStage(parent, "Stage Wedges", spawns, parts);
  const Look centre{Color::FromBytes(236, 244, 252), Color::FromBytes(150, 180, 214)};
  const Look ring[2] = {{Color::FromBytes(214, 232, 250), Color::FromBytes(120, 156, 200)},
                        {Color::FromBytes(196, 220, 246), Color::FromBytes(104, 140, 190)}};
  const float inner = 4.5f, middle = 10.5f, outer = 14.0f;
  MakePart(*parts, "centre", Mesh::Make(Mesh::Shape::Cylinder, {2 * inner, kThickness / 2, 2 * inner}, {0, -kThickness / 2, 0}),
           DiscColliders(inner), centre);
  constexpr int wedges = 12;
  const float sweep = 360.0f / wedges;
  // Parts break from the last child back to child 1, and child 1 (the first inner wedge) never
  // breaks.
  for (int band = 0; band < 2; ++band) {
    const float from = band == 0 ? inner : middle, to = band == 0 ? middle : outer;
    for (int i = 0; i < wedges; ++i) {
      const float start = sweep * static_cast<float>(i);
      MakePart(*parts, (band == 0 ? "inner wedge " : "outer wedge ") + std::to_string(i + 1),
               Mesh::Wedge(from, to, start, sweep, kThickness, {0, -kThickness / 2, 0}), WedgeColliders(from, to, start, sweep),
               ring[(i + band) % 2]);
    }
  }
  AddSpawnPoints(*spawns, 8, 6.0f, 7.5f);
  return field;
}

// A square of tiles: the centre tile stays, the outermost tiles break first. Rivals start on
// the inner three by three tiles (points 5.5 from the centre, scattered up to 4), which break
// last; the outer ring is narrower than the inner tiles, so fewer stand on the parts that go
// first (rivals probe 5 units ahead for ground and keep clear of the rim).
ScopeField& SquareOfTiles(engine::Transform* parent) {
  GameObject *spawns, *parts;
  ScopeField& field = MakeStage(parent, "Stage Tiles", spawns, parts);
  // Where the five columns (and rows) of tiles begin and end.
  const float lines[6] = {-11.0f, -7.5f, -2.5f, 2.5f, 7.5f, 11.0f};
  const float seam = 0.1f;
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
    const auto x = static_cast<std::size_t>(cells[i].x + 2), z = static_cast<std::size_t>(cells[i].z + 2);
    const Vector3 c{(lines[x] + lines[x + 1]) / 2, -kThickness / 2, (lines[z] + lines[z + 1]) / 2};
    // The drawn seam between two tiles is not a hole: the ground reaches across it.
    const Vector3 ground{lines[x + 1] - lines[x], kThickness, lines[z + 1] - lines[z]};
    const Vector3 size{ground.x - seam, kThickness, ground.z - seam};
    MakePart(*parts, "tile " + std::to_string(i), Mesh::Make(Mesh::Shape::Box, size, c), {{c, ground, 0}},
             looks[(cells[i].x + cells[i].z + 10) % 2]);
  }
  AddSpawnPoints(*spawns, 8, 5.5f, 0);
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
    // As with tiles, the seams between strips are ground; the ends are the drawn ends.
    const Vector3 ground{width, kThickness, size.z};
    MakePart(*parts, "strip " + std::to_string(i), Mesh::Make(Mesh::Shape::Box, size, c), {{c, ground, 0}},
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

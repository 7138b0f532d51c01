// The ground under every stage against the floor the renderer draws for it: a grid of points over
// each stage, a downward ray on the ground layer at each, and the drawn tops of its parts. The
// window renderer draws a cylinder as a 24-sided prism and a wedge with a segment every 7.5
// degrees of its arcs (straight edges between points on the circles), a box as itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "combat/field/ScopeField.h"
#include "content/Stages.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderers.h"
#include "support/SceneFixture.h"

namespace {

using engine::Vector3;

struct Point2 {
  float x, z;
};
struct Triangle {
  Point2 a, b, c;
};

// The drawn top of a part's mesh, seen from above, as triangles.
void AddDrawnTop(const engine::MeshRenderer& renderer, std::vector<Triangle>& out) {
  const engine::Mesh& mesh = *renderer.mesh;
  const engine::Transform& place = renderer.transform();
  auto at = [&](float x, float z) {
    Vector3 w = place.TransformPoint(Vector3{x, 0, z} + mesh.center);
    return Point2{w.x, w.z};
  };
  auto around = [&](float degrees, float radius) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    return at(std::sin(a) * radius, std::cos(a) * radius);
  };
  switch (mesh.shape) {
    case engine::Mesh::Shape::Box: {
      const float hx = mesh.size.x / 2, hz = mesh.size.z / 2;
      out.push_back({at(-hx, -hz), at(hx, -hz), at(hx, hz)});
      out.push_back({at(-hx, -hz), at(hx, hz), at(-hx, hz)});
      break;
    }
    case engine::Mesh::Shape::Cylinder: {
      const float r = mesh.size.x / 2;
      for (int s = 0; s < 24; ++s) out.push_back({at(0, 0), around(15.0f * s, r), around(15.0f * (s + 1), r)});
      break;
    }
    case engine::Mesh::Shape::Wedge: {
      const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(mesh.sweepAngle) / 7.5f)));
      for (int s = 0; s < segments; ++s) {
        const float a0 = mesh.startAngle + mesh.sweepAngle * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = mesh.startAngle + mesh.sweepAngle * static_cast<float>(s + 1) / static_cast<float>(segments);
        const Point2 i0 = around(a0, mesh.innerRadius), i1 = around(a1, mesh.innerRadius);
        const Point2 o0 = around(a0, mesh.outerRadius), o1 = around(a1, mesh.outerRadius);
        out.push_back({i0, o0, o1});
        out.push_back({i0, o1, i1});
      }
      break;
    }
    default:
      ADD_FAILURE() << "a field part drawn as an unexpected shape";
  }
}

float Cross(Point2 o, Point2 a, Point2 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

bool Inside(const Triangle& t, Point2 p) {
  const float d1 = Cross(t.a, t.b, p), d2 = Cross(t.b, t.c, p), d3 = Cross(t.c, t.a, p);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

float SegmentDistance(Point2 p, Point2 a, Point2 b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len2 = dx * dx + dz * dz;
  float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

// A triangle's bounds on the ground.
struct Bounds {
  float minX, maxX, minZ, maxZ;
};

std::vector<Bounds> BoundsOf(const std::vector<Triangle>& drawn) {
  std::vector<Bounds> out;
  out.reserve(drawn.size());
  for (const Triangle& t : drawn) {
    out.push_back({std::min({t.a.x, t.b.x, t.c.x}), std::max({t.a.x, t.b.x, t.c.x}), std::min({t.a.z, t.b.z, t.c.z}),
                   std::max({t.a.z, t.b.z, t.c.z})});
  }
  return out;
}

// 0 inside the drawn floor, else how far outside it where that is no more than `reach`, and a
// distance beyond `reach` where it is farther. A triangle whose bounds lie farther than `reach`
// from the point is neither under it nor near enough to count, so it is passed over: the grid
// below asks this at every point of every stage.
float DistanceToDrawn(const std::vector<Triangle>& drawn, const std::vector<Bounds>& bounds, Point2 p, float reach) {
  float best = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Bounds& b = bounds[i];
    if (p.x < b.minX - reach || p.x > b.maxX + reach || p.z < b.minZ - reach || p.z > b.maxZ + reach) continue;
    const Triangle& t = drawn[i];
    if (Inside(t, p)) return 0;
    best = std::min({best, SegmentDistance(p, t.a, t.b), SegmentDistance(p, t.b, t.c), SegmentDistance(p, t.c, t.a)});
  }
  return best;
}

class StageFloorTest : public testing_support::SceneFixture {};

TEST_F(StageFloorTest, GroundLiesUnderEveryDrawnPointAndOnlyThere) {
  std::vector<ScopeField*> stages;
  {
    engine::SceneBuild build;
    stages = content::BuildStages(nullptr);
  }
  ASSERT_FALSE(stages.empty());
  const int ground = engine::LayerMask::GetMask("FieldCollider");
  // Colliders may reach over a drawn edge by a few hundredths (a box cannot follow a slanted
  // edge, and the seams between tiles are ground); more would be ground where the player sees
  // the sea.
  constexpr float kOverhang = 0.1f;
  constexpr float kStep = 0.1f;

  for (ScopeField* shown : stages) {
    for (ScopeField* stage : stages) stage->gameObject().SetActive(stage == shown);
    Frames(1);
    std::vector<Triangle> drawn;
    for (auto* renderer : shown->BreakablePartParent->GetComponentsInChildren<engine::MeshRenderer>()) {
      AddDrawnTop(*renderer, drawn);
    }
    ASSERT_FALSE(drawn.empty());
    const std::vector<Bounds> bounds = BoundsOf(drawn);

    int drawnPoints = 0, holes = 0, strayGround = 0;
    std::ostringstream firstFaults;
    for (float x = -15; x <= 15; x += kStep) {
      for (float z = -15; z <= 15; z += kStep) {
        const Point2 p{x, z};
        const float outside = DistanceToDrawn(drawn, bounds, p, 2 * kOverhang);
        const bool hit = engine::Physics::Raycast({x, 1, z}, Vector3::down(), 2, ground);
        if (outside == 0) ++drawnPoints;
        const bool hole = outside == 0 && !hit, stray = hit && outside > kOverhang;
        if (hole) ++holes;
        if (stray) ++strayGround;
        if ((hole || stray) && holes + strayGround <= 5)
          firstFaults << (hole ? " hole at (" : " ground off the floor at (") << x << ", " << z << ")";
      }
    }
    const std::string& name = shown->gameObject().name();
    EXPECT_GT(drawnPoints, 20000) << name;
    EXPECT_EQ(holes, 0) << name << firstFaults.str();
    EXPECT_EQ(strayGround, 0) << name << firstFaults.str();
  }
}

// Where two parts meet there is ground all the way across, however fine the seam: around the
// round field's centre, where the disc's corners are twice as far apart as the ring's, and
// across the seams of the tiles and strips.
TEST_F(StageFloorTest, NoCrackWhereTwoPartsMeet) {
  std::vector<ScopeField*> stages;
  {
    engine::SceneBuild build;
    stages = content::BuildStages(nullptr);
  }
  ASSERT_EQ(stages.size(), 3u);
  const int ground = engine::LayerMask::GetMask("FieldCollider");
  auto show = [&](ScopeField* shown) {
    for (ScopeField* stage : stages) stage->gameObject().SetActive(stage == shown);
    Frames(1);
  };
  auto cracks = [ground](const std::vector<Point2>& points) {
    int n = 0;
    for (const Point2& p : points) n += !engine::Physics::Raycast({p.x, 0.1f, p.z}, Vector3::down(), 0.2f, ground);
    return n;
  };
  std::vector<Point2> ring, tiles, strips;
  for (float degrees = 0; degrees < 360; degrees += 0.25f) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    for (float r = 4.40f; r <= 4.56f; r += 0.004f) ring.push_back({r * std::sin(a), r * std::cos(a)});
  }
  // Exactly on the line where two wedges of the ring meet, as a fighter walking straight along
  // it would probe.
  for (float r = 4.5f; r <= 14; r += 0.01f) ring.push_back({0, r}), ring.push_back({0, -r});
  for (float along = -6; along <= 6; along += 0.05f) {
    for (float across = -0.06f; across <= 0.06f; across += 0.003f) {
      tiles.push_back({2.5f + across, along});
      tiles.push_back({along, -7.5f + across});
      strips.push_back({1.8f + across, along});
      strips.push_back({-5.4f + across, along});
    }
  }
  show(stages[0]);
  EXPECT_EQ(cracks(ring), 0) << "between the round field's centre and its ring";
  show(stages[1]);
  EXPECT_EQ(cracks(tiles), 0) << "between tiles";
  show(stages[2]);
  EXPECT_EQ(cracks(strips), 0) << "between strips";
}

}  // namespace

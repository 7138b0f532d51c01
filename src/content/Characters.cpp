#include "content/Characters.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "ucenter/SkinModel.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::Vector3;
using Shape = engine::Mesh::Shape;

Color C(int r, int g, int b) { return Color::FromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)); }

// The colours of one character; `body` is the one a palette colour replaces.
struct Look {
  Color body, belly, accent;
  Color dark = C(34, 30, 40);
  Color white = C(250, 250, 252);
};

enum Role { Body, Belly, Accent, Dark, White };

// Adds the parts of one character under its root: every part is a child object with one shape,
// so that its own placement and turn can lean ears, tails and wings.
class Builder {
 public:
  Builder(GameObject& root, const Look& look) : root_(root) {
    materials_ = {Mat("Body", look.body), Mat("Belly", look.belly), Mat("Accent", look.accent), Mat("Dark", look.dark),
                  Mat("White", look.white)};
    model_ = &root.AddComponent<SkinModel>();
    model_->bodyMaterials = {materials_[Body]};
    model_->trailWidth = 0.12f;
  }

  void Part(Shape shape, Vector3 size, Vector3 pos, Role role, Vector3 euler = {}) {
    GameObject& go = GameObject::Create("Part", &root_.transform());
    go.transform().setLocalPosition(pos);
    go.transform().setLocalEulerAngles(euler);
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::Mesh::Make(shape, size);
    renderer.materials.push_back(materials_[role]);
  }
  void Box(Vector3 size, Vector3 pos, Role role, Vector3 euler = {}) { Part(Shape::Box, size, pos, role, euler); }
  void Ball(Vector3 size, Vector3 pos, Role role, Vector3 euler = {}) { Part(Shape::Sphere, size, pos, role, euler); }
  void Ball(float d, Vector3 pos, Role role) { Part(Shape::Sphere, {d, d, d}, pos, role); }
  // Capsules and cylinders by diameter and full length along their (turned) y axis.
  void Cap(float d, float length, Vector3 pos, Role role, Vector3 euler = {}) {
    Part(Shape::Capsule, {d, length / 2, d}, pos, role, euler);
  }
  void Cyl(float d, float length, Vector3 pos, Role role, Vector3 euler = {}) {
    Part(Shape::Cylinder, {d, length / 2, d}, pos, role, euler);
  }

  // The same part on both sides: `pos` is the right one (+x); the left is its mirror image.
  template <class F>
  void Pair(Vector3 pos, Vector3 euler, F make) {
    make(pos, euler);
    make(Vector3{-pos.x, pos.y, pos.z}, Vector3{euler.x, -euler.y, -euler.z});
  }

  // Two eyes looking along +z: whites with dark pupils in front of them.
  void Eyes(float y, float z, float spread, float size = 0.12f, Role pupil = Dark) {
    Pair({spread, y, z}, {}, [&](Vector3 p, Vector3) {
      Ball({size, size, size * 0.6f}, p, White);
      Ball({size * 0.55f, size * 0.6f, size * 0.4f}, {p.x, p.y, p.z + size * 0.22f}, pupil);
    });
  }
  // Dark dots for eyes (coal, seal, mouse).
  void DotEyes(float y, float z, float spread, float size = 0.08f) {
    Pair({spread, y, z}, {}, [&](Vector3 p, Vector3) { Ball({size, size, size * 0.7f}, p, Dark); });
  }

  // Two feet with the wheel-track anchors under them.
  void Feet(float spread, Vector3 size, float z, Role role) {
    Pair({spread, size.y / 2, z}, {}, [&](Vector3 p, Vector3) {
      Box(size, p, role);
      GameObject& anchor = GameObject::Create("TrailAnchor", &root_.transform());
      anchor.transform().setLocalPosition({p.x, 0.03f, p.z - size.z * 0.3f});
      model_->trailAnchors.emplace_back(&anchor.transform());
    });
  }

 private:
  MaterialPtr Mat(const char* name, Color color) { return std::make_shared<engine::Material>(name, color); }

  GameObject& root_;
  std::vector<MaterialPtr> materials_;
  SkinModel* model_;
};

void Penguin(Builder& b) {
  b.Cap(0.74f, 1.08f, {0, 0.58f, 0}, Body);
  b.Ball({0.56f, 0.78f, 0.34f}, {0, 0.5f, 0.24f}, Belly);
  b.Eyes(0.9f, 0.3f, 0.12f, 0.12f);
  b.Box({0.16f, 0.08f, 0.22f}, {0, 0.79f, 0.4f}, Accent, {12, 0, 0});
  b.Pair({0.38f, 0.56f, 0}, {0, 0, 22}, [&](Vector3 p, Vector3 e) { b.Box({0.08f, 0.46f, 0.24f}, p, Body, e); });
  b.Feet(0.15f, {0.17f, 0.06f, 0.26f}, 0.12f, Accent);
}

void Fox(Builder& b) {
  b.Ball({0.64f, 0.68f, 0.66f}, {0, 0.4f, 0}, Body);
  b.Ball({0.42f, 0.44f, 0.3f}, {0, 0.44f, 0.22f}, Belly);
  b.Ball({0.58f, 0.48f, 0.5f}, {0, 0.92f, 0.04f}, Body);
  b.Pair({0.17f, 1.2f, 0.02f}, {0, 0, -18}, [&](Vector3 p, Vector3 e) {
    b.Box({0.15f, 0.28f, 0.06f}, p, Body, e);
    b.Box({0.08f, 0.16f, 0.02f}, {p.x, p.y - 0.03f, p.z + 0.035f}, Dark, e);
  });
  b.Box({0.22f, 0.16f, 0.28f}, {0, 0.86f, 0.34f}, Belly);
  b.Ball(0.08f, {0, 0.9f, 0.49f}, Dark);
  b.Eyes(1.0f, 0.26f, 0.12f, 0.1f);
  b.Cap(0.24f, 0.62f, {0, 0.46f, -0.44f}, Body, {-55, 0, 0});
  b.Ball(0.22f, {0, 0.68f, -0.64f}, White);
  b.Feet(0.14f, {0.14f, 0.08f, 0.2f}, 0.08f, Dark);
}

void Bear(Builder& b) {
  b.Ball({0.76f, 0.78f, 0.72f}, {0, 0.42f, 0}, Body);
  b.Ball({0.5f, 0.5f, 0.3f}, {0, 0.4f, 0.25f}, Belly);
  b.Ball(0.58f, {0, 0.96f, 0.03f}, Body);
  b.Pair({0.21f, 1.2f, 0}, {}, [&](Vector3 p, Vector3) {
    b.Ball(0.18f, p, Body);
    b.Ball({0.1f, 0.1f, 0.04f}, {p.x, p.y, p.z + 0.07f}, Belly);
  });
  b.Ball({0.28f, 0.2f, 0.2f}, {0, 0.9f, 0.29f}, Belly);
  b.Ball({0.1f, 0.07f, 0.06f}, {0, 0.95f, 0.39f}, Dark);
  b.Eyes(1.03f, 0.27f, 0.12f, 0.09f);
  b.Pair({0.38f, 0.5f, 0.08f}, {0, 0, 15}, [&](Vector3 p, Vector3 e) { b.Cap(0.2f, 0.42f, p, Body, e); });
  b.Feet(0.17f, {0.2f, 0.12f, 0.28f}, 0.06f, Body);
}

void Rabbit(Builder& b) {
  b.Ball({0.6f, 0.66f, 0.6f}, {0, 0.38f, 0}, Body);
  b.Ball({0.36f, 0.4f, 0.26f}, {0, 0.38f, 0.2f}, White);
  b.Ball(0.5f, {0, 0.86f, 0.04f}, Body);
  b.Pair({0.1f, 1.3f, -0.02f}, {0, 0, -8}, [&](Vector3 p, Vector3 e) {
    b.Cap(0.14f, 0.52f, p, Body, e);
    b.Box({0.06f, 0.3f, 0.02f}, {p.x, p.y, p.z + 0.06f}, Accent, e);
  });
  b.Ball(0.2f, {0, 0.34f, -0.32f}, White);
  b.Ball(0.07f, {0, 0.86f, 0.3f}, Accent);
  b.Box({0.09f, 0.07f, 0.02f}, {0, 0.76f, 0.28f}, White);
  b.Eyes(0.93f, 0.24f, 0.11f, 0.1f);
  b.Feet(0.14f, {0.15f, 0.08f, 0.34f}, 0.1f, Body);
}

void Owl(Builder& b) {
  b.Ball({0.72f, 0.96f, 0.66f}, {0, 0.55f, 0}, Body);
  b.Cyl(0.6f, 0.06f, {0, 0.82f, 0.27f}, Belly, {90, 0, 0});
  b.Pair({0.13f, 0.85f, 0.31f}, {}, [&](Vector3 p, Vector3) {
    b.Ball({0.22f, 0.22f, 0.1f}, p, White);
    b.Ball({0.11f, 0.11f, 0.06f}, {p.x, p.y, p.z + 0.05f}, Dark);
  });
  b.Box({0.09f, 0.09f, 0.12f}, {0, 0.71f, 0.34f}, Accent, {0, 0, 45});
  b.Pair({0.22f, 1.06f, 0}, {0, 0, -25}, [&](Vector3 p, Vector3 e) { b.Box({0.1f, 0.24f, 0.08f}, p, Body, e); });
  b.Pair({0.37f, 0.5f, -0.02f}, {0, 0, 10}, [&](Vector3 p, Vector3 e) { b.Box({0.1f, 0.52f, 0.36f}, p, Body, e); });
  b.Ball({0.44f, 0.44f, 0.2f}, {0, 0.4f, 0.24f}, Belly);
  b.Feet(0.13f, {0.14f, 0.06f, 0.18f}, 0.12f, Accent);
}

void Cat(Builder& b) {
  b.Cap(0.56f, 0.78f, {0, 0.4f, 0}, Body);
  b.Ball({0.36f, 0.4f, 0.2f}, {0, 0.4f, 0.2f}, White);
  b.Ball({0.58f, 0.48f, 0.5f}, {0, 0.9f, 0.03f}, Body);
  b.Pair({0.18f, 1.13f, 0.02f}, {0, 0, -16}, [&](Vector3 p, Vector3 e) {
    b.Box({0.15f, 0.18f, 0.05f}, p, Body, e);
    b.Box({0.08f, 0.1f, 0.02f}, {p.x, p.y - 0.02f, p.z + 0.03f}, Accent, e);
  });
  b.Ball({0.24f, 0.14f, 0.12f}, {0, 0.84f, 0.26f}, White);
  b.Ball(0.06f, {0, 0.88f, 0.32f}, Accent);
  b.Pair({0.2f, 0.85f, 0.27f}, {0, 0, 8}, [&](Vector3 p, Vector3 e) {
    b.Box({0.22f, 0.015f, 0.015f}, p, Dark, e);
    b.Box({0.22f, 0.015f, 0.015f}, {p.x, p.y - 0.04f, p.z}, Dark, {-e.x, -e.y, -e.z});
  });
  b.Eyes(0.96f, 0.25f, 0.12f, 0.11f, Accent);
  b.Cap(0.1f, 0.74f, {0, 0.62f, -0.34f}, Body, {-18, 0, 0});
  b.Feet(0.13f, {0.14f, 0.08f, 0.2f}, 0.08f, White);
}

void Lion(Builder& b) {
  b.Ball({0.66f, 0.62f, 0.66f}, {0, 0.38f, 0}, Body);
  b.Ball({0.84f, 0.78f, 0.46f}, {0, 0.95f, -0.04f}, Accent);
  b.Ball(0.5f, {0, 0.95f, 0.12f}, Body);
  b.Pair({0.2f, 1.17f, 0.1f}, {}, [&](Vector3 p, Vector3) { b.Ball(0.14f, p, Body); });
  b.Ball({0.28f, 0.18f, 0.16f}, {0, 0.87f, 0.36f}, Belly);
  b.Ball({0.1f, 0.07f, 0.06f}, {0, 0.93f, 0.43f}, Dark);
  b.Eyes(1.01f, 0.33f, 0.11f, 0.09f);
  b.Cap(0.08f, 0.56f, {0, 0.45f, -0.42f}, Body, {-50, 0, 0});
  b.Ball(0.17f, {0, 0.64f, -0.6f}, Accent);
  b.Feet(0.16f, {0.16f, 0.1f, 0.24f}, 0.06f, Belly);
}

void Tiger(Builder& b) {
  b.Cap(0.64f, 0.84f, {0, 0.43f, 0}, Body);
  for (float y : {0.28f, 0.44f, 0.6f}) b.Cyl(0.655f, 0.05f, {0, y, 0}, Dark);
  b.Ball({0.38f, 0.4f, 0.22f}, {0, 0.42f, 0.24f}, White);
  b.Ball(0.56f, {0, 0.96f, 0.04f}, Body);
  for (float x : {-0.08f, 0.0f, 0.08f}) b.Box({0.04f, 0.12f, 0.04f}, {x, 1.16f, 0.22f}, Dark, {-30, 0, 0});
  b.Pair({0.21f, 1.19f, 0}, {}, [&](Vector3 p, Vector3) { b.Ball(0.15f, p, Body); });
  b.Ball({0.32f, 0.18f, 0.16f}, {0, 0.88f, 0.3f}, White);
  b.Ball({0.08f, 0.06f, 0.05f}, {0, 0.93f, 0.38f}, Accent);
  b.Eyes(1.02f, 0.27f, 0.12f, 0.1f);
  b.Cap(0.11f, 0.62f, {0, 0.5f, -0.4f}, Body, {-40, 0, 0});
  b.Feet(0.16f, {0.16f, 0.1f, 0.24f}, 0.06f, White);
}

void Seal(Builder& b) {
  b.Cap(0.64f, 1.1f, {0, 0.52f, -0.04f}, Body, {-12, 0, 0});
  b.Ball({0.44f, 0.6f, 0.24f}, {0, 0.5f, 0.2f}, Belly);
  b.Ball(0.5f, {0, 1.0f, 0.1f}, Body);
  b.Ball({0.28f, 0.16f, 0.18f}, {0, 0.92f, 0.32f}, Belly);
  b.Ball({0.09f, 0.07f, 0.05f}, {0, 0.97f, 0.41f}, Dark);
  b.Pair({0.17f, 0.92f, 0.37f}, {0, 0, 6}, [&](Vector3 p, Vector3 e) { b.Box({0.2f, 0.012f, 0.012f}, p, Dark, e); });
  b.DotEyes(1.07f, 0.3f, 0.12f, 0.1f);
  b.Pair({0.34f, 0.32f, 0.1f}, {0, 20, -35}, [&](Vector3 p, Vector3 e) { b.Box({0.1f, 0.06f, 0.38f}, p, Body, e); });
  b.Box({0.46f, 0.05f, 0.2f}, {0, 0.04f, -0.4f}, Body);
  b.Feet(0.12f, {0.12f, 0.04f, 0.2f}, 0.05f, Body);
}

void Snowman(Builder& b) {
  b.Ball(0.7f, {0, 0.35f, 0}, Body);
  b.Ball(0.54f, {0, 0.8f, 0}, Body);
  b.Ball(0.42f, {0, 1.16f, 0}, Body);
  b.Cyl(0.46f, 0.04f, {0, 1.34f, 0}, Dark);
  b.Cyl(0.3f, 0.28f, {0, 1.48f, 0}, Dark);
  b.Cyl(0.31f, 0.06f, {0, 1.39f, 0}, Accent);
  b.Cap(0.07f, 0.24f, {0, 1.14f, 0.27f}, Accent, {90, 0, 0});
  b.DotEyes(1.22f, 0.18f, 0.08f, 0.06f);
  b.Cyl(0.46f, 0.08f, {0, 1.0f, 0}, Belly);
  b.Box({0.1f, 0.26f, 0.04f}, {0.14f, 0.88f, 0.24f}, Belly, {-20, 0, -10});
  for (float y : {0.72f, 0.86f}) b.Ball(0.06f, {0, y, 0.26f}, Dark);
  b.Pair({0.38f, 0.86f, 0}, {0, 0, 55}, [&](Vector3 p, Vector3 e) { b.Cap(0.05f, 0.4f, p, Dark, e); });
  b.Feet(0.14f, {0.16f, 0.05f, 0.2f}, 0.05f, Body);
}

void Wolf(Builder& b) {
  b.Ball({0.62f, 0.66f, 0.68f}, {0, 0.42f, 0}, Body);
  b.Ball({0.4f, 0.46f, 0.26f}, {0, 0.46f, 0.22f}, Belly);
  b.Ball({0.5f, 0.46f, 0.5f}, {0, 0.92f, 0.04f}, Body);
  b.Box({0.2f, 0.16f, 0.32f}, {0, 0.85f, 0.36f}, Belly);
  b.Ball({0.09f, 0.07f, 0.06f}, {0, 0.9f, 0.53f}, Dark);
  b.Pair({0.15f, 1.2f, 0}, {0, 0, -10}, [&](Vector3 p, Vector3 e) { b.Box({0.13f, 0.3f, 0.06f}, p, Body, e); });
  b.Pair({0.12f, 1.05f, 0.24f}, {0, 0, -20}, [&](Vector3 p, Vector3 e) { b.Box({0.14f, 0.03f, 0.02f}, p, Dark, e); });
  b.Eyes(0.99f, 0.25f, 0.11f, 0.09f, Accent);
  b.Cap(0.2f, 0.58f, {0, 0.34f, -0.44f}, Body, {-130, 0, 0});
  b.Feet(0.15f, {0.14f, 0.09f, 0.24f}, 0.07f, Dark);
}

void Boar(Builder& b) {
  b.Ball({0.76f, 0.7f, 0.8f}, {0, 0.42f, 0}, Body);
  b.Ball(0.52f, {0, 0.8f, 0.18f}, Body);
  b.Cyl(0.22f, 0.14f, {0, 0.74f, 0.45f}, Accent, {90, 0, 0});
  b.Pair({0.045f, 0.75f, 0.52f}, {}, [&](Vector3 p, Vector3) { b.Ball(0.05f, p, Dark); });
  b.Pair({0.11f, 0.68f, 0.44f}, {-30, 0, 0}, [&](Vector3 p, Vector3 e) { b.Cap(0.05f, 0.18f, p, White, e); });
  b.Pair({0.18f, 1.02f, 0.12f}, {0, 0, -30}, [&](Vector3 p, Vector3 e) { b.Box({0.12f, 0.17f, 0.06f}, p, Body, e); });
  for (int i = 0; i < 4; ++i) {
    const float z = 0.12f - 0.16f * static_cast<float>(i);
    b.Box({0.05f, 0.14f, 0.12f}, {0, 1.02f - 0.1f * static_cast<float>(i), z}, Dark, {-20, 0, 0});
  }
  b.Eyes(0.92f, 0.38f, 0.12f, 0.08f);
  b.Feet(0.18f, {0.16f, 0.1f, 0.2f}, 0.08f, Dark);
}

void Rhino(Builder& b) {
  b.Ball({0.8f, 0.74f, 0.78f}, {0, 0.44f, 0}, Body);
  b.Ball({0.52f, 0.44f, 0.56f}, {0, 0.82f, 0.18f}, Body);
  b.Cap(0.12f, 0.3f, {0, 0.98f, 0.42f}, White, {22, 0, 0});
  b.Cap(0.08f, 0.14f, {0, 1.02f, 0.3f}, White, {10, 0, 0});
  b.Pair({0.16f, 1.04f, 0.06f}, {0, 0, -15}, [&](Vector3 p, Vector3 e) { b.Cap(0.09f, 0.18f, p, Body, e); });
  b.Eyes(0.9f, 0.34f, 0.16f, 0.08f);
  b.Ball({0.46f, 0.3f, 0.3f}, {0, 0.4f, 0.26f}, Belly);
  b.Feet(0.2f, {0.2f, 0.14f, 0.22f}, 0.06f, Body);
}

void Mouse(Builder& b) {
  b.Ball({0.56f, 0.6f, 0.56f}, {0, 0.34f, 0}, Body);
  b.Ball({0.34f, 0.36f, 0.24f}, {0, 0.34f, 0.19f}, Belly);
  b.Ball(0.46f, {0, 0.76f, 0.05f}, Body);
  b.Pair({0.21f, 1.0f, 0}, {90, 0, 0}, [&](Vector3 p, Vector3 e) {
    b.Cyl(0.34f, 0.04f, p, Body, e);
    b.Cyl(0.22f, 0.02f, {p.x, p.y, p.z + 0.025f}, Accent, e);
  });
  b.Ball(0.08f, {0, 0.74f, 0.3f}, Accent);
  b.Pair({0.15f, 0.74f, 0.26f}, {0, 0, 8}, [&](Vector3 p, Vector3 e) { b.Box({0.2f, 0.012f, 0.012f}, p, Dark, e); });
  b.Eyes(0.82f, 0.24f, 0.1f, 0.09f);
  b.Cap(0.05f, 0.62f, {0, 0.18f, -0.42f}, Accent, {-70, 0, 0});
  b.Feet(0.12f, {0.12f, 0.06f, 0.2f}, 0.08f, Accent);
}

void Chick(Builder& b) {
  b.Ball(0.74f, {0, 0.42f, 0}, Body);
  b.Ball(0.52f, {0, 0.92f, 0.02f}, Body);
  b.Box({0.14f, 0.1f, 0.16f}, {0, 0.87f, 0.28f}, Accent, {0, 0, 45});
  for (float x : {-0.05f, 0.0f, 0.05f}) b.Box({0.03f, 0.2f, 0.1f}, {x, 1.22f, 0}, Body, {0, 0, x * -300});
  b.Pair({0.37f, 0.46f, 0}, {0, 0, 25}, [&](Vector3 p, Vector3 e) { b.Box({0.08f, 0.3f, 0.3f}, p, Body, e); });
  b.Pair({0.17f, 0.86f, 0.21f}, {}, [&](Vector3 p, Vector3) { b.Ball({0.1f, 0.07f, 0.04f}, p, Belly); });
  b.Eyes(0.98f, 0.23f, 0.1f, 0.09f);
  b.Feet(0.13f, {0.16f, 0.05f, 0.22f}, 0.1f, Accent);
}

void Frog(Builder& b) {
  b.Ball({0.8f, 0.56f, 0.7f}, {0, 0.32f, 0}, Body);
  b.Ball({0.5f, 0.36f, 0.3f}, {0, 0.3f, 0.22f}, Belly);
  b.Ball({0.72f, 0.4f, 0.56f}, {0, 0.66f, 0.08f}, Body);
  b.Pair({0.18f, 0.86f, 0.16f}, {}, [&](Vector3 p, Vector3) {
    b.Ball(0.24f, p, Body);
    b.Ball({0.16f, 0.16f, 0.08f}, {p.x, p.y + 0.01f, p.z + 0.09f}, White);
    b.Ball({0.08f, 0.1f, 0.04f}, {p.x, p.y + 0.01f, p.z + 0.13f}, Dark);
  });
  b.Box({0.46f, 0.03f, 0.02f}, {0, 0.6f, 0.35f}, Dark);
  b.Pair({0.36f, 0.22f, -0.05f}, {}, [&](Vector3 p, Vector3) { b.Ball(0.3f, p, Body); });
  b.Feet(0.22f, {0.24f, 0.05f, 0.28f}, 0.1f, Accent);
}

void Panda(Builder& b) {
  b.Ball({0.74f, 0.76f, 0.7f}, {0, 0.42f, 0}, Body);
  b.Cyl(0.7f, 0.2f, {0, 0.66f, 0}, Dark);
  b.Pair({0.37f, 0.5f, 0.1f}, {0, 0, 15}, [&](Vector3 p, Vector3 e) { b.Cap(0.2f, 0.4f, p, Dark, e); });
  b.Ball(0.58f, {0, 0.98f, 0.03f}, Body);
  b.Pair({0.21f, 1.22f, 0}, {}, [&](Vector3 p, Vector3) { b.Ball(0.18f, p, Dark); });
  b.Pair({0.12f, 1.0f, 0.26f}, {0, 0, -25}, [&](Vector3 p, Vector3 e) {
    b.Ball({0.15f, 0.2f, 0.08f}, p, Dark, e);
    b.Ball({0.06f, 0.06f, 0.04f}, {p.x, p.y + 0.02f, p.z + 0.04f}, White);
  });
  b.Ball({0.24f, 0.16f, 0.16f}, {0, 0.9f, 0.29f}, White);
  b.Ball({0.09f, 0.06f, 0.05f}, {0, 0.94f, 0.37f}, Dark);
  b.Feet(0.17f, {0.2f, 0.12f, 0.26f}, 0.06f, Dark);
}

void Elephant(Builder& b) {
  b.Ball({0.76f, 0.76f, 0.72f}, {0, 0.42f, 0}, Body);
  b.Ball(0.56f, {0, 0.96f, 0.05f}, Body);
  b.Pair({0.32f, 0.98f, -0.02f}, {90, 0, -35}, [&](Vector3 p, Vector3 e) {
    b.Cyl(0.52f, 0.04f, p, Body, e);
    b.Cyl(0.36f, 0.02f, {p.x, p.y, p.z + 0.02f}, Accent, e);
  });
  b.Cap(0.15f, 0.5f, {0, 0.72f, 0.34f}, Body, {20, 0, 0});
  b.Pair({0.1f, 0.8f, 0.3f}, {40, 0, 0}, [&](Vector3 p, Vector3 e) { b.Cap(0.05f, 0.18f, p, White, e); });
  b.Eyes(1.03f, 0.27f, 0.13f, 0.08f);
  b.Feet(0.18f, {0.2f, 0.14f, 0.22f}, 0.06f, Body);
}

void Dragon(Builder& b) {
  b.Cap(0.62f, 0.86f, {0, 0.45f, 0}, Body);
  b.Ball({0.4f, 0.56f, 0.24f}, {0, 0.44f, 0.22f}, Belly);
  b.Ball({0.5f, 0.44f, 0.54f}, {0, 0.98f, 0.08f}, Body);
  b.Box({0.3f, 0.16f, 0.24f}, {0, 0.91f, 0.36f}, Body);
  b.Pair({0.07f, 0.96f, 0.48f}, {}, [&](Vector3 p, Vector3) { b.Ball(0.05f, p, Dark); });
  b.Pair({0.14f, 1.22f, -0.04f}, {-30, 0, -15}, [&](Vector3 p, Vector3 e) { b.Cap(0.07f, 0.28f, p, Accent, e); });
  for (int i = 0; i < 4; ++i) {
    const float t = static_cast<float>(i);
    b.Box({0.04f, 0.12f, 0.12f}, {0, 1.0f - 0.18f * t, -0.26f - 0.04f * t}, Accent, {45, 0, 0});
  }
  b.Pair({0.4f, 0.82f, -0.18f}, {0, 25, -35}, [&](Vector3 p, Vector3 e) { b.Box({0.05f, 0.42f, 0.5f}, p, Accent, e); });
  b.Cap(0.16f, 0.62f, {0, 0.26f, -0.46f}, Body, {-110, 0, 0});
  b.Eyes(1.05f, 0.27f, 0.12f, 0.1f, Accent);
  b.Feet(0.16f, {0.16f, 0.1f, 0.24f}, 0.07f, Accent);
}

struct Recipe {
  CharacterInfo info;
  Look look;
  void (*build)(Builder&);
};

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {{"Penguin", true}, {C(44, 58, 92), C(245, 245, 240), C(250, 150, 40)}, Penguin},
      {{"Fox", true}, {C(236, 118, 44), C(250, 240, 228), C(40, 30, 30)}, Fox},
      {{"Bear", true}, {C(140, 92, 58), C(218, 186, 150), C(90, 60, 40)}, Bear},
      {{"Rabbit", true}, {C(226, 222, 232), C(250, 250, 250), C(250, 160, 185)}, Rabbit},
      {{"loginTommorow", false}, {C(150, 108, 74), C(236, 220, 190), C(250, 170, 50)}, Owl},
      {{"loginContinue7", false}, {C(150, 146, 170), C(250, 250, 250), C(110, 200, 90)}, Cat},
      {{"champion", false}, {C(228, 172, 72), C(250, 230, 190), C(170, 88, 40)}, Lion},
      {{"champTotal50", false}, {C(240, 140, 40), C(250, 250, 250), C(240, 130, 150)}, Tiger},
      {{"x2Snowball", false}, {C(120, 140, 165), C(200, 210, 220), C(60, 60, 70)}, Seal},
      {{"x4Snowball", false}, {C(245, 248, 255), C(210, 40, 50), C(245, 130, 30)}, Snowman},
      {{"Kill4In1Game", false}, {C(118, 124, 136), C(214, 216, 222), C(240, 200, 60)}, Wolf},
      {{"Kill6In1Game", false}, {C(112, 76, 62), C(200, 160, 140), C(232, 150, 150)}, Boar},
      {{"KillTotal100", false}, {C(150, 150, 162), C(190, 190, 200), C(80, 80, 90)}, Rhino},
      {{"Rank1Silver", false}, {C(176, 176, 190), C(236, 236, 240), C(245, 160, 175)}, Mouse},
      {{"Rank2Gold", false}, {C(252, 214, 60), C(250, 150, 140), C(245, 130, 30)}, Chick},
      {{"Rank3Diamond", false}, {C(92, 182, 82), C(220, 236, 170), C(60, 120, 50)}, Frog},
      {{"Rank4Expert", false}, {C(246, 246, 246), C(250, 250, 250), C(30, 30, 30)}, Panda},
      {{"Rank5Master", false}, {C(140, 152, 178), C(200, 205, 215), C(230, 170, 180)}, Elephant},
      {{"Rank6Legend", false}, {C(132, 80, 192), C(250, 214, 120), C(250, 196, 50)}, Dragon},
  };
  return recipes;
}

}  // namespace

const std::vector<CharacterInfo>& CharacterList() {
  static const std::vector<CharacterInfo> list = [] {
    std::vector<CharacterInfo> out;
    for (const Recipe& r : Recipes()) out.push_back(r.info);
    return out;
  }();
  return list;
}

engine::Prefab CharacterTemplate(const std::string& name) {
  for (const Recipe& r : Recipes()) {
    if (r.info.name != name) continue;
    const Recipe* recipe = &r;
    return engine::Prefab(name, [recipe](GameObject& root) {
      Builder builder(root, recipe->look);
      recipe->build(builder);
    });
  }
  return {};
}

std::vector<engine::Prefab> RegisterCharacterTemplates() {
  std::vector<engine::Prefab> templates;
  for (const Recipe& r : Recipes()) {
    engine::Prefab prefab = CharacterTemplate(r.info.name);
    engine::Resources::RegisterPrefab(prefab);
    templates.push_back(prefab);
  }
  return templates;
}

engine::Prefab CrownTemplate() {
  return engine::Prefab("Crown", [](GameObject& root) {
    auto gold = std::make_shared<engine::Material>("Gold", C(250, 200, 50));
    auto gem = std::make_shared<engine::Material>("Gem", C(220, 40, 70));
    auto add = [&](Shape shape, Vector3 size, Vector3 pos, Vector3 euler, const MaterialPtr& material) {
      GameObject& go = GameObject::Create("Part", &root.transform());
      go.transform().setLocalPosition(pos);
      go.transform().setLocalEulerAngles(euler);
      auto& renderer = go.AddComponent<engine::MeshRenderer>();
      renderer.mesh = engine::Mesh::Make(shape, size);
      renderer.materials.push_back(material);
    };
    add(Shape::Cylinder, {0.5f, 0.07f, 0.5f}, {0, 0.07f, 0}, {}, gold);
    for (int i = 0; i < 5; ++i) {
      const float angle = 72.0f * static_cast<float>(i);
      const float rad = angle * 3.14159265f / 180.0f;
      const Vector3 at{0.21f * std::sin(rad), 0.2f, 0.21f * std::cos(rad)};
      add(Shape::Box, {0.12f, 0.12f, 0.05f}, at, {0, angle, 45}, gold);
      add(Shape::Sphere, {0.06f, 0.06f, 0.06f}, {at.x * 1.0f, 0.3f, at.z * 1.0f}, {}, gold);
      add(Shape::Sphere, {0.07f, 0.07f, 0.04f}, {at.x * 1.2f, 0.07f, at.z * 1.2f}, {0, angle, 0}, gem);
    }
  });
}

}  // namespace content

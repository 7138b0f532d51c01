#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/platform/Screen.h"

namespace engine {

class GameObject;
class Texture2D;

// What the interface draws in one frame, gathered from the canvases without touching the GPU:
// triangles in screen pixels (y up from the bottom edge, as engine::Screen), in draw order,
// cut into runs that share a texture and a clip rectangle. The renderer issues one draw per
// command; the batcher merges neighbouring runs wherever the state allows.
struct UiVertex {
  float x = 0, y = 0;  // screen pixels
  float u = 0, v = 0;  // texture coordinates, 0..1, v down from the texture's top row
  Color color;         // straight alpha; multiplies the texture (Alpha8: coverage times colour)
};

struct UiDrawCommand {
  enum class Kind {
    Triangles,  // indices [firstIndex, firstIndex + indexCount) of UiMesh::indices
    Model,      // the lit 3D meshes under `model`, drawn into `modelRect` with their own depth
  };
  Kind kind = Kind::Triangles;
  const Texture2D* texture = nullptr;  // null: plain white
  std::uint32_t firstIndex = 0, indexCount = 0;
  bool clipped = false;
  Rect clipRect;  // screen pixels, when clipped

  // Model commands: the subtree's meshes are seen through an orthographic camera looking
  // along the model view's forward axis; `pixelsPerUnit` world units map onto screen pixels
  // around the centre of `modelRect`.
  Ref<GameObject> model;
  Rect modelRect;
  float pixelsPerUnit = 100;
  Quaternion modelRotation = Quaternion::identity();  // the view's turn, applied to the subtree
  Color modelTint = Color::white();                   // multiplies lit colours (fades, locks)
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  // Moves on each time CollectUi writes new content into this mesh.
  std::uint64_t version = 0;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

}  // namespace engine

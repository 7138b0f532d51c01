#include "gfx/UiRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Texture.h"
#include "gfx/DrawList.h"
#include "gfx/GlProgram.h"

namespace gfx {
namespace {

using engine::Texture2D;

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vec4 c = clamp(aColor, 0.0, 1.0);
  vColor = vec4(c.rgb * c.a, c.a);
  gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Every texture samples as premultiplied colour: RGBA pages are premultiplied on upload and
// coverage pages are swizzled to (a, a, a, a), white at that coverage.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// A texture nobody drew for this many frames (a few seconds) is deleted; it is uploaded again
// should it come back.
constexpr long long kUnusedFramesKept = 300;

// Models under screen elements are lit by a light of their own, fixed to the screen, from the
// viewer's upper left: a portrait reads the same by day and by night.
constexpr engine::Vector3 kModelLightDirection{0.45f, -0.55f, 0.70f};
constexpr engine::Color kModelSun{0.55f, 0.55f, 0.55f, 1};
constexpr engine::Color kModelAmbient{0.5f, 0.5f, 0.5f, 1};
// World units in front of and behind the model's origin that its view keeps.
constexpr float kModelDepth = 100;

struct GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  long long lastUsed = 0;
};

// A rectangle of whole viewport pixels, y up.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBox Box(const engine::Rect& r) {
  // Edges round to the nearest pixel boundary, so a rectangle from 10 to 20 covers pixels 10-19.
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
          static_cast<int>(std::lround(r.x + r.width)), static_cast<int>(std::lround(r.y + r.height))};
}

PixelBox Intersect(PixelBox a, PixelBox b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace

struct UiRenderer::Impl {
  explicit Impl(Renderer& r) : models(r) {}

  Renderer& models;
  GLuint program = 0;
  GLint viewportSize = -1, sampler = -1;
  GLuint vao = 0, vertices = 0, indices = 0;
  GLuint white = 0;
  std::map<int, GpuTexture> textures;  // by Texture2D::id
  long long frame = 0;
  // The mesh whose vertices and indices the buffers hold, and its version then (0: unknown).
  const engine::UiMesh* uploadedMesh = nullptr;
  std::uint64_t uploadedVersion = 0;
  std::size_t uploadedVertices = 0, uploadedIndices = 0;

  ~Impl() {
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &indices);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
  }

  static void Upload(const Texture2D& texture, GLuint id, bool fresh) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    if (texture.format() == Texture2D::Format::Alpha8) {
#ifdef __EMSCRIPTEN__
      // WebGL 2 has no texture swizzle: the coverage is spread to all four channels instead,
      // which reads as the swizzled red channel does.
      std::vector<std::uint8_t> spread(pixels.size() * 4);
      for (std::size_t p = 0; p < pixels.size(); ++p)
        for (std::size_t c = 0; c < 4; ++c) spread[p * 4 + c] = pixels[p];
      if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     spread.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        spread.data());
      }
#else
      if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width(), texture.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels.data());
        for (GLenum c : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
          glTexParameteri(GL_TEXTURE_2D, c, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RED, GL_UNSIGNED_BYTE,
                        pixels.data());
      }
#endif
    } else {
      std::vector<std::uint8_t> premultiplied(pixels.size());
      for (std::size_t p = 0; p + 3 < pixels.size(); p += 4) {
        const unsigned a = pixels[p + 3];
        for (std::size_t c = 0; c < 3; ++c)
          premultiplied[p + c] = static_cast<std::uint8_t>((pixels[p + c] * a + 127) / 255);
        premultiplied[p + 3] = static_cast<std::uint8_t>(a);
      }
      if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     premultiplied.data());
        // No mipmaps: a sliced sprite squeezes its middle pieces and not its corners, and mip
        // levels picked per piece would blur the pieces apart at their seams (and pull in the
        // atlas's neighbouring sprites). The interface is drawn at half size or more.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        premultiplied.data());
      }
    }
    if (fresh) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
  }

  // The GL texture for `texture`, uploaded when new or changed.
  GLuint Texture(const Texture2D* texture, int& uploads) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white;
    GpuTexture& t = textures[texture->id()];
    t.lastUsed = frame;
    if (t.id == 0) {
      glGenTextures(1, &t.id);
      Upload(*texture, t.id, true);
      t.version = texture->version();
      ++uploads;
    } else if (t.version != texture->version()) {
      Upload(*texture, t.id, false);
      t.version = texture->version();
      ++uploads;
    }
    return t.id;
  }

  void DropUnused() {
    for (auto it = textures.begin(); it != textures.end();) {
      if (frame - it->second.lastUsed > kUnusedFramesKept) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  void UseInterfaceState(Viewport vp) const {
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program);
    glUniform2f(viewportSize, static_cast<float>(vp.width), static_cast<float>(vp.height));
    glUniform1i(sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
  }

  // The subtree of a Model command, drawn lit into its rectangle; returns its draw calls.
  int DrawModel(const engine::UiDrawCommand& c, Viewport vp, PixelBox box, double time) {
    const engine::GameObject* root = c.model.get();
    if (!root || !root->activeInHierarchy() || c.pixelsPerUnit <= 0) return 0;
    const engine::Vector3 pivot = root->transform().position();
    DrawList list;
    const Mat4 place = Mat4::Translate(pivot) * Mat4::Rotate(c.modelRotation) * Mat4::Translate(-pivot);
    CollectSubtree(*root, place, c.modelTint, list);
    if (list.batches.empty()) return 0;

    // Looking along +z at the pivot; the pivot lands on the centre of the rectangle and one
    // world unit spans pixelsPerUnit pixels.
    const float w = static_cast<float>(vp.width), h = static_cast<float>(vp.height);
    const float cx = c.modelRect.x + c.modelRect.width / 2, cy = c.modelRect.y + c.modelRect.height / 2;
    View& v = list.view;
    v.eye = pivot - engine::Vector3{0, 0, kModelDepth};
    v.right = {1, 0, 0};
    v.up = {0, 1, 0};
    v.view = Mat4::Scale({1, 1, -1}) * Mat4::Translate(-pivot);
    v.projection = Mat4::Translate({2 * cx / w - 1, 2 * cy / h - 1, 0}) *
                   Mat4::Orthographic(w / (2 * c.pixelsPerUnit), h / (2 * c.pixelsPerUnit), -kModelDepth, kModelDepth);
    v.sunDirection = kModelLightDirection.normalized();
    v.sun = kModelSun;
    v.ambient = kModelAmbient;

    glScissor(vp.x + box.x0, vp.y + box.y0, box.x1 - box.x0, box.y1 - box.y0);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    int calls = models.DrawOver(list, vp, time);
    UseInterfaceState(vp);
    return calls;
  }
};

UiRenderer::UiRenderer(Renderer& models) : impl_(std::make_unique<Impl>(models)) {}
UiRenderer::~UiRenderer() = default;

std::size_t UiRenderer::cachedTextures() const { return impl_->textures.size(); }

bool UiRenderer::Init(std::string& error) {
  Impl& r = *impl_;
  r.program = BuildProgram({kVertex}, {kFragment}, "interface ", error);
  if (!r.program) return false;
  r.viewportSize = glGetUniformLocation(r.program, "uViewport");
  r.sampler = glGetUniformLocation(r.program, "uTexture");

  glGenVertexArrays(1, &r.vao);
  glBindVertexArray(r.vao);
  glGenBuffers(1, &r.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, r.vertices);
  glGenBuffers(1, &r.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.indices);
  using engine::UiVertex;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  glGenTextures(1, &r.white);
  glBindTexture(GL_TEXTURE_2D, r.white);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

void UiRenderer::Draw(const engine::UiMesh& mesh, Viewport vp, double time) {
  Impl& r = *impl_;
  drawCalls_ = 0;
  uploads_ = 0;
  ++r.frame;
  if (!mesh.commands.empty()) {
    r.UseInterfaceState(vp);
    // The batcher moves the version on whenever it writes the mesh; a mesh it left alone is
    // on the GPU already. Version 0 is a mesh made by hand, sent every time.
    if (&mesh != r.uploadedMesh || mesh.version == 0 || mesh.version != r.uploadedVersion ||
        mesh.vertices.size() != r.uploadedVertices || mesh.indices.size() != r.uploadedIndices) {
      glBindBuffer(GL_ARRAY_BUFFER, r.vertices);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(engine::UiVertex)),
                   mesh.vertices.data(), GL_DYNAMIC_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                   mesh.indices.data(), GL_DYNAMIC_DRAW);
      r.uploadedMesh = &mesh;
      r.uploadedVersion = mesh.version;
      r.uploadedVertices = mesh.vertices.size();
      r.uploadedIndices = mesh.indices.size();
      ++meshUploads_;
    }

    const PixelBox whole{0, 0, vp.width, vp.height};
    GLuint bound = 0;
    for (const engine::UiDrawCommand& c : mesh.commands) {
      PixelBox box = c.clipped ? Intersect(whole, Box(c.clipRect)) : whole;
      if (c.kind == engine::UiDrawCommand::Kind::Model) {
        box = Intersect(box, Box(c.modelRect));
        if (box.empty()) continue;
        drawCalls_ += r.DrawModel(c, vp, box, time);
        bound = 0;
        continue;
      }
      // A command reaching past the index buffer is the batcher's fault; drawing it would read
      // past the buffer, so it is left out.
      if (c.indexCount == 0 || box.empty() ||
          static_cast<std::size_t>(c.firstIndex) + c.indexCount > mesh.indices.size())
        continue;
      GLuint texture = r.Texture(c.texture, uploads_);
      if (texture != bound) {
        glBindTexture(GL_TEXTURE_2D, texture);
        bound = texture;
      }
      glScissor(vp.x + box.x0, vp.y + box.y0, box.x1 - box.x0, box.y1 - box.y0);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
      ++drawCalls_;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
  }
  r.DropUnused();
}

}  // namespace gfx

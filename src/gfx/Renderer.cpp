#include "gfx/Renderer.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

#include "gfx/GlProgram.h"

namespace gfx {
namespace {

// Material colours above 1 glow: an over-bright colour keeps its hue (it is scaled into range
// rather than clipped channel by channel) and the surplus brightens it, so a flash of
// (1.5, 0.5, 0.5) reads as a bright red under any light, and (2, 2, 2) as a white flash. `lit`
// is the colour clipped to 1 and lit; the light that fell on it is recovered from the two.
constexpr const char* kDisplay = R"(
vec3 displayColor(vec3 lit, vec3 albedo) {
  float peak = max(albedo.r, max(albedo.g, albedo.b));
  float glow = clamp(peak - 1.0, 0.0, 1.0);
  vec3 hue = peak > 1.0 ? albedo / peak : max(albedo, 0.0);
  vec3 light = lit / max(clamp(albedo, 0.0, 1.0), vec3(1e-4));
  return clamp(hue * light * (1.0 + glow), 0.0, 1.0);
}
)";

constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aTop;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aTopColor;
layout(location = 11) in vec4 aSideColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vSecond;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vColor = mix(aSideColor, aTopColor, aTop);
  vSecond = aSideColor;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vSecond;
uniform vec3 uSunDirection;
uniform vec3 uSun;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float lambert = max(dot(n, -uSunDirection), 0.0);
  vec3 albedo = vColor.rgb;
  vec3 lit = clamp(albedo, 0.0, 1.0) * (uAmbient + uSun * lambert);
  fragColor = vec4(displayColor(lit, albedo), clamp(vColor.a, 0.0, 1.0));
}
)";

// The sea: "_Color" (carried as the top colour) lit like any surface, with slow ripples, a glint
// and a sheen toward the horizon in "_SunColor" (carried as the side colour), fading into the
// sky colour far off.
constexpr const char* kSeaFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vSecond;
uniform vec3 uSunDirection;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uBackground;
uniform float uTime;
out vec4 fragColor;
void main() {
  vec2 p = vWorld.xz;
  vec2 ripple = vec2(sin(p.x * 0.35 + uTime * 0.9) + sin((p.x + p.y) * 0.21 - uTime * 0.6),
                     cos(p.y * 0.31 + uTime * 0.8) + cos((p.x - p.y) * 0.17 + uTime * 0.5));
  vec3 n = normalize(normalize(vNormal) + vec3(ripple.x, 0.0, ripple.y) * 0.06);
  vec3 toEye = normalize(uEye - vWorld);
  vec3 base = clamp(vColor.rgb, 0.0, 1.0);
  vec3 sunColor = clamp(vSecond.rgb, 0.0, 1.0);
  float lambert = max(dot(n, -uSunDirection), 0.0);
  // Water mostly reflects: its own colour takes only part of the sun.
  vec3 c = base * (uAmbient * 0.8 + uSun * lambert * 0.4);
  vec3 halfway = normalize(toEye - uSunDirection);
  c += sunColor * pow(max(dot(n, halfway), 0.0), 90.0) * 1.5;
  float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
  c = mix(c, sunColor * 0.6 + base * 0.4, fresnel * 0.6);
  float far = smoothstep(40.0, 350.0, length(uEye - vWorld));
  c = mix(c, uBackground, far * 0.8);
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

constexpr const char* kEffectVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
  vColor = aColor;
  vCorner = aCorner;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kEffectFragment = R"(
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
  // Particles are round with a soft rim; trails (corner 0) are untouched.
  float round = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
  fragColor = vec4(displayColor(clamp(vColor.rgb, 0.0, 1.0), vColor.rgb), clamp(vColor.a, 0.0, 1.0) * round);
}
)";

constexpr const char* kFragmentHeader = "#version 300 es\nprecision highp float;\n";

struct Program {
  GLuint id = 0;
  GLint viewProjection = -1, sunDirection = -1, sun = -1, ambient = -1, eye = -1, background = -1, time = -1;

  bool Build(const char* vertex, const char* fragment, std::string& error) {
    id = BuildProgram({vertex}, {kFragmentHeader, kDisplay, fragment}, "", error);
    if (!id) return false;
    viewProjection = glGetUniformLocation(id, "uViewProjection");
    sunDirection = glGetUniformLocation(id, "uSunDirection");
    sun = glGetUniformLocation(id, "uSun");
    ambient = glGetUniformLocation(id, "uAmbient");
    eye = glGetUniformLocation(id, "uEye");
    background = glGetUniformLocation(id, "uBackground");
    time = glGetUniformLocation(id, "uTime");
    return true;
  }
};

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
};

void Set3(GLint location, engine::Vector3 v) {
  if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}
void Set3(GLint location, engine::Color c) {
  if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}

}  // namespace

struct Renderer::Impl {
  Program lit, sea, effect;
  std::map<MeshKey, GpuMesh> meshes;
  GLuint instanceBuffer = 0;
  GLuint effectVao = 0, effectBuffer = 0;

  ~Impl() {
    for (auto& [key, m] : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vertices);
      glDeleteBuffers(1, &m.indices);
    }
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &effectVao);
    glDeleteBuffers(1, &effectBuffer);
    for (GLuint p : {lit.id, sea.id, effect.id}) glDeleteProgram(p);
  }

  const GpuMesh& Mesh(const MeshKey& key) {
    auto it = meshes.find(key);
    if (it != meshes.end()) return it->second;
    MeshData data = BuildMesh(key);
    GpuMesh m;
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, top)));
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 3; a <= 11; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return meshes.emplace(key, m).first->second;
  }

  // Points the instance attributes of the bound VAO at the batch starting at `first`.
  void PointInstances(std::size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    auto at = [first](std::size_t offset) { return reinterpret_cast<void*>(first * sizeof(Instance) + offset); };
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, normal) + c * 12));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, top)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, side)));
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::size_t Renderer::cachedShapes() const { return impl_->meshes.size(); }

bool Renderer::Init(std::string& error) {
  if (!impl_->lit.Build(kLitVertex, kLitFragment, error)) return false;
  if (!impl_->sea.Build(kLitVertex, kSeaFragment, error)) return false;
  if (!impl_->effect.Build(kEffectVertex, kEffectFragment, error)) return false;
  glGenBuffers(1, &impl_->instanceBuffer);
  glGenVertexArrays(1, &impl_->effectVao);
  glBindVertexArray(impl_->effectVao);
  glGenBuffers(1, &impl_->effectBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, impl_->effectBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                        reinterpret_cast<void*>(offsetof(EffectVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                        reinterpret_cast<void*>(offsetof(EffectVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                        reinterpret_cast<void*>(offsetof(EffectVertex, corner)));
  glBindVertexArray(0);
  return true;
}

void Renderer::Draw(const DrawList& list, Viewport vp, int drawableWidth, int drawableHeight, double time) {
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  const engine::Color bg = list.view.background;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  drawCalls_ = DrawScene(list, time);
}

int Renderer::DrawOver(const DrawList& list, Viewport vp, double time) {
  glViewport(vp.x, vp.y, vp.width, vp.height);
  return DrawScene(list, time);
}

int Renderer::DrawScene(const DrawList& list, double time) {
  Impl& r = *impl_;
  int drawCalls = 0;
  const Mat4 viewProjection = list.view.projection * list.view.view;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The camera's turned-round z mirrors the picture, so faces wound counter-clockwise in the
  // world show clockwise on the screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);

  std::vector<Instance> all;
  all.reserve(list.instanceCount());
  for (const Batch& b : list.batches) all.insert(all.end(), b.instances.begin(), b.instances.end());
  glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(Instance)), all.data(), GL_STREAM_DRAW);

  auto usePass = [&](const Program& p) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    Set3(p.sunDirection, list.view.sunDirection);
    Set3(p.sun, list.view.sun);
    Set3(p.ambient, list.view.ambient);
    Set3(p.eye, list.view.eye);
    Set3(p.background, list.view.background);
    if (p.time >= 0) glUniform1f(p.time, static_cast<float>(time));
  };

  std::size_t first = 0;
  const Program* current = nullptr;
  bool transparentStarted = false;
  auto drawBatch = [&](const Batch& b) {
    const Program& p = b.pass == Pass::Sea ? r.sea : r.lit;
    if (&p != current) {
      usePass(p);
      current = &p;
    }
    if (b.pass == Pass::Transparent && !transparentStarted) {
      transparentStarted = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    const GpuMesh& m = r.Mesh(b.key);
    if (m.indexCount == 0) return;
    glBindVertexArray(m.vao);
    r.PointInstances(first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instances.size()));
    ++drawCalls;
  };
  // Opaque and sea first; effects over them before the transparent shapes.
  std::size_t i = 0;
  for (; i < list.batches.size() && list.batches[i].pass != Pass::Transparent; ++i) {
    drawBatch(list.batches[i]);
    first += list.batches[i].instances.size();
  }
  if (!list.effects.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    usePass(r.effect);
    current = &r.effect;
    glBindVertexArray(r.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.effectBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.effects.size() * sizeof(EffectVertex)),
                 list.effects.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.effects.size()));
    ++drawCalls;
    glEnable(GL_CULL_FACE);
    transparentStarted = true;
  }
  for (; i < list.batches.size(); ++i) {
    drawBatch(list.batches[i]);
    first += list.batches[i].instances.size();
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return drawCalls;
}

Image Renderer::ReadPixels(Viewport vp) const {
  Image image;
  image.width = vp.width;
  image.height = vp.height;
  const auto w = static_cast<std::size_t>(vp.width), h = static_cast<std::size_t>(vp.height);
  std::vector<std::uint8_t> bottomUp(w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(vp.x, vp.y, vp.width, vp.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.rgba.resize(bottomUp.size());
  for (std::size_t y = 0; y < h; ++y)
    std::copy_n(&bottomUp[(h - 1 - y) * w * 4], w * 4, &image.rgba[y * w * 4]);
  for (std::size_t p = 3; p < image.rgba.size(); p += 4) image.rgba[p] = 255;  // a screenshot is opaque
  return image;
}

}  // namespace gfx

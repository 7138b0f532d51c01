#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/ui/UiMesh.h"
#include "gfx/Renderer.h"

namespace gfx {

// Draws the interface's UiMesh over the 3D scene with OpenGL ES 3.0 on the current context:
// one shader, the frame's vertices and indices in one buffer pair (sent again only when the
// mesh's version moves on), one draw per Triangles command, clipped commands cut by the
// scissor. Textures are uploaded on first use, again
// when their version moves on, and dropped once they have gone unused for a while. Model
// commands draw their subtree through `models` (lit, with a depth buffer cleared for their
// rectangle only), so the shapes it has built are shared with the 3D pass.
//
// Colours blend premultiplied: textures are premultiplied as they are uploaded, so filtering
// never pulls in the colour of transparent texels (no dark rims round sprites and glyphs).
class UiRenderer {
 public:
  explicit UiRenderer(Renderer& models);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Compiles the shader; false with `error` set when the context cannot run it.
  bool Init(std::string& error);
  // Draws `mesh` (screen pixels of the viewport, y up) into the viewport, over what it shows.
  // `time` drives the models' shaders as it does the scene's.
  void Draw(const engine::UiMesh& mesh, Viewport viewport, double time = 0);

  int drawCalls() const { return drawCalls_; }  // of the last Draw, models' draws included
  int uploads() const { return uploads_; }      // textures sent to the GPU by the last Draw
  long long meshUploads() const { return meshUploads_; }  // vertex and index uploads so far
  std::size_t cachedTextures() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int drawCalls_ = 0;
  int uploads_ = 0;
  long long meshUploads_ = 0;
};

}  // namespace gfx

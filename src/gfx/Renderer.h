#pragma once

#include <map>
#include <memory>
#include <string>

#include "gfx/DrawList.h"
#include "gfx/MeshBuilder.h"
#include "gfx/Png.h"

namespace gfx {

struct Viewport {
  int x = 0, y = 0, width = 1, height = 1;  // pixels from the bottom-left of the drawable
};

// Draws a DrawList with OpenGL ES 3.0 on the current context: one instanced draw per shape and
// pass, one for all trails and particles. Shapes are built on first use and kept.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders; false with `error` set when the context cannot run them.
  bool Init(std::string& error);
  // Clears the whole drawable (the bars outside the viewport stay black) and draws the list
  // into the viewport.
  void Draw(const DrawList& list, Viewport viewport, int drawableWidth, int drawableHeight, double time);
  // Draws the list over what is there, into `viewport`, with the scissor and the depth buffer
  // as the caller left them; returns its draw calls (drawCalls() keeps the last Draw's).
  int DrawOver(const DrawList& list, Viewport viewport, double time);
  int drawCalls() const { return drawCalls_; }  // of the last Draw
  std::size_t cachedShapes() const;
  // The viewport's pixels as drawn so far, rows from the top.
  Image ReadPixels(Viewport viewport) const;

 private:
  int DrawScene(const DrawList& list, double time);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  int drawCalls_ = 0;
};

}  // namespace gfx

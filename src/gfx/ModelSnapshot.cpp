#include "gfx/ModelSnapshot.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiMesh.h"
#include "gfx/UiRenderer.h"

namespace gfx {

Image ModelSnapshot::Take(const engine::GameObject& root, int width, int height, float pixelsPerUnit,
                          engine::Quaternion rotation) {
  Image image;
  width = std::max(1, width);
  height = std::max(1, height);
  GLint previousFbo = 0, previousViewport[4] = {};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
  glGetIntegerv(GL_VIEWPORT, previousViewport);

  GLuint fbo = 0, buffers[2] = {};
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(2, buffers);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);

  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);

    // One model command over the whole picture: the same light and camera as on the screens.
    engine::UiMesh mesh;
    engine::UiDrawCommand command;
    command.kind = engine::UiDrawCommand::Kind::Model;
    command.model = const_cast<engine::GameObject*>(&root);
    command.modelRect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    command.pixelsPerUnit = pixelsPerUnit;
    command.modelRotation = rotation;
    mesh.commands.push_back(command);
    mesh.version = 1;
    ui_.Draw(mesh, {0, 0, width, height});

    image.width = width;
    image.height = height;
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> bottomUp(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (std::size_t y = 0; y < h; ++y) std::copy_n(&bottomUp[(h - 1 - y) * w * 4], w * 4, &image.rgba[y * w * 4]);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
  glDeleteRenderbuffers(2, buffers);
  glDeleteFramebuffers(1, &fbo);
  glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
  return image;
}

std::shared_ptr<const engine::Sprite> ModelSnapshot::TakeSprite(const engine::GameObject& root, int width, int height,
                                                                float pixelsPerUnit, engine::Quaternion rotation) {
  Image image = Take(root, width, height, pixelsPerUnit, rotation);
  if (image.rgba.empty()) return nullptr;
  auto texture = std::make_shared<engine::Texture2D>("Picture of " + root.name(), image.width, image.height,
                                                     engine::Texture2D::Format::RGBA8);
  texture->pixels() = std::move(image.rgba);
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = texture->name();
  sprite->texture = texture;
  sprite->rect = {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
  return sprite;
}

}  // namespace gfx

#pragma once

// The front's painter of skin pictures: each skin's model drawn off screen by the interface
// renderer, with the same light as the models on the screens. Header-only so that the window
// tests paint the pictures exactly as the window does.

#include <memory>

#include "engine/core/GameObject.h"
#include "gfx/ModelSnapshot.h"
#include "gfx/UiRenderer.h"
#include "ucenter/SkinThumbnails.h"

namespace app {

// Paints the skin pictures with `ui` for as long as it lives; the renderer must outlive the
// scene whose screens ask for pictures.
class SkinPictures {
 public:
  explicit SkinPictures(gfx::UiRenderer& ui) {
    QelBase::UCenter::SkinThumbnails::SetPainter(
        [&ui](engine::GameObject& model, const QelBase::UCenter::SkinThumbnails::Shot& shot) {
          return gfx::ModelSnapshot(ui).TakeSprite(model, shot.size, shot.size, shot.pixelsPerUnit, shot.rotation);
        });
  }
  ~SkinPictures() { QelBase::UCenter::SkinThumbnails::SetPainter(nullptr); }
  SkinPictures(const SkinPictures&) = delete;
  SkinPictures& operator=(const SkinPictures&) = delete;
};

}  // namespace app

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

namespace QelBase::UCenter {

class Skin;

// The pictures of the skins in lists and popups, made from each skin's own model: a copy of the
// model is posed, handed to the painter, and the picture it gives back is kept for the run. The
// painter is the front's business (the window draws the copy off screen); without one, as in
// headless runs, every skin is still visited once and its picture stays empty, so callers take
// the same paths either way.
class SkinThumbnails {
 public:
  // How a copy is shot: a square picture, the model seen from the front and a little turned.
  struct Shot {
    int size = 192;                 // pixels, square
    float pixelsPerUnit = 100;      // picture pixels per world unit
    engine::Quaternion rotation = engine::Quaternion::identity();  // applied about the model's centre
  };
  // Paints the posed copy (on the UI layer, never in the 3D pass); null when it cannot.
  using Painter = std::function<std::shared_ptr<const engine::Sprite>(engine::GameObject& model, const Shot& shot)>;

  static void SetPainter(Painter painter);
  static bool HasPainter();
  static const Shot& DefaultShot();

  // Visits every skin of the catalogue not visited yet; returns how many were visited now.
  static int BuildAll();
  // The skin's picture, made on the first ask; null for a skin without a model or without a
  // painter.
  static std::shared_ptr<const engine::Sprite> Get(const Skin& skin);
  // Skins visited so far, and how many of them got a picture.
  static int VisitedCount();
  static int PaintedCount();
};

}  // namespace QelBase::UCenter

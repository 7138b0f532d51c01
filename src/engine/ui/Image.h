#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

// A sprite drawn in the element's rectangle, tinted by `color`. Without a sprite it is a plain
// quad of `color`.
class Image : public Graphic {
 public:
  enum class Type {
    Simple,  // the whole picture stretched over the rectangle
    Sliced,  // nine pieces: the corners keep their size, the edges and middle stretch
    Filled,  // a part of the picture, as `fillMethod` and `fillAmount` say
  };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Fill origins, by method.
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
  enum class Origin180 { Bottom, Left, Top, Right };
  enum class Origin360 { Bottom, Right, Top, Left };

  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;  // Simple and Filled: the picture's aspect, fitted inside
  bool fillCenter = true;       // Sliced: the middle piece is drawn
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;  // 0..1
  // Radial: the fill grows clockwise on screen (else counter-clockwise) from its origin.
  bool fillClockwise = true;
  int fillOrigin = 0;  // one of the origin enums of `fillMethod`, as a number

  const Texture2D* mainTexture() const override;
  // The sprite's size in pixels (0 without one): the size the image would like.
  Vector2 preferredSize() const;
  void SetNativeSize();

 protected:
  void OnPopulateMesh(UiVertexHelper& vh) override;
  bool ContentChanged() override;

 private:
  struct Fields {
    const Sprite* sprite = nullptr;
    Type type = Type::Simple;
    bool preserveAspect = false, fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
    friend bool operator==(const Fields&, const Fields&) = default;
  };
  Fields last_{};
  bool built_ = false;
};

}  // namespace engine

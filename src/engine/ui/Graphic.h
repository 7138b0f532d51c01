#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture2D;
struct Sprite;
namespace detail {
struct CanvasTree;
}

// The geometry one graphic hands to its canvas, in the element's own units about its pivot
// (y up). Vertices go into runs of one texture each; a run starts with SetTexture.
class UiVertexHelper {
 public:
  struct Vertex {
    Vector2 position;
    Vector2 uv;  // 0..1, v down from the texture's top row
    Color color;
  };
  struct Run {
    const Texture2D* texture = nullptr;
    std::uint32_t firstIndex = 0;
  };

  void Clear();
  // Later triangles use this texture (null: plain white).
  void SetTexture(const Texture2D* texture);
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int AddVert(Vector2 position, Vector2 uv, Color color);
  void AddTriangle(int a, int b, int c);
  // `uv`: x, y name the texture's top-left corner of the picture, width and height reach right
  // and down; the quad's top edge takes the top of the picture.
  void AddQuad(Rect position, Rect uv, Color color);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<Run>& runs() const { return runs_; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Run> runs_;
};

// Something drawn in its object's rectangle under a Canvas. A graphic's fields may be set at any
// time; its canvas notices what changed when it next lays out and rebuilds only that graphic's
// geometry. A graphic that catches the pointer (`raycastTarget`) receives pointer events
// through the event system and hides what lies behind it from the pointer.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The nearest canvas above (or on) this object, or null.
  Canvas* canvas() const;
  // The texture the geometry samples by default (null: plain white).
  virtual const Texture2D* mainTexture() const { return nullptr; }

  // Marks the geometry or the look for rebuilding at the next layout.
  virtual void SetVerticesDirty() { dirty_ = true; }
  virtual void SetMaterialDirty() { dirty_ = true; }
  void SetAllDirty() {
    SetVerticesDirty();
    SetMaterialDirty();
  }

  // A tint over `color`, eased to `target` over `duration` seconds (0: at once) as
  // AdvanceCrossFade is called. Selectables fade their target graphic with it from their own
  // frame, leaving `color` to the game.
  void CrossFadeColor(Color target, float duration);
  Color crossFadeColor() const { return tint_; }
  bool crossFading() const { return tintTime_ < tintDuration_; }
  void AdvanceCrossFade(float seconds);

  // Whether a screen point on this graphic's rectangle counts as a hit (beyond being inside
  // it, which the event system tests). Graphics with holes override it.
  virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/) const { return true; }

  // The sprite whose middle is plain white, used for untextured quads so that they share a draw
  // with the pictures of the same atlas. Without one they are drawn from no texture.
  static void SetDefaultWhite(std::shared_ptr<const Sprite> sprite);
  static const std::shared_ptr<const Sprite>& defaultWhite();

 protected:
  // The geometry inside `drawRect()`; the default is one quad in `color`, textured with the
  // white sprite if there is one.
  virtual void OnPopulateMesh(UiVertexHelper& vh);
  // Whether the fields the geometry is made from changed since the last call (which records
  // them); derived graphics compare their own fields, then call this.
  virtual bool ContentChanged();

  // The element's rectangle and the screen pixels per element unit as of the current layout.
  Rect drawRect() const { return drawRect_; }
  float pixelScale() const { return pixelScale_; }
  // color × tint, the colour every vertex starts from.
  Color vertexColor() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct detail::CanvasTree;

  bool dirty_ = true;
  Color lastColor_{-1, -1, -1, -1};
  Color lastTint_{-1, -1, -1, -1};
  Color tint_ = Color::white();
  Color tintFrom_ = Color::white(), tintTo_ = Color::white();
  float tintTime_ = 0, tintDuration_ = 0;
  Rect drawRect_;
  float pixelScale_ = 1;
};

}  // namespace engine

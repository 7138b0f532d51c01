#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Shows a 3D model under a screen element: the target's subtree is drawn lit and with its own
// depth into this element's rectangle, at this element's place in the canvas's draw order (as
// one UiDrawCommand of kind Model), seen through an orthographic camera looking along the
// view's forward axis, `pixelsPerUnit` screen pixels per world unit about the rectangle's
// centre.
//
// Convention: objects shown this way live on layer kUiLayer ("UI"), which the 3D pass skips,
// so the model appears only where the interface draws it. Setting a target through SetTarget
// moves its whole subtree onto that layer; objects added under it later must be put there too.
class UiModelView : public Component {
 public:
  static constexpr int kUiLayer = 5;

  Ref<GameObject> target;
  float pixelsPerUnit = 100;  // screen pixels per world unit (before the canvas scale)
  Quaternion rotation = Quaternion::identity();
  Color tint = Color::white();

  void SetTarget(GameObject* model);
  // Puts `root` and everything under it on the UI layer.
  static void MoveToUiLayer(GameObject& root);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

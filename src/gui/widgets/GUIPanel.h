#pragma once

#include "engine/ui/Graphic.h"

namespace QelGUI {

// An invisible touch surface: a graphic that draws nothing yet catches the pointer like any
// other, for areas that must take presses (or keep them from what lies behind) without a
// picture.
class GUIPanel : public engine::Graphic {
 public:
  void SetVerticesDirty() override {}
  void SetMaterialDirty() override {}

 protected:
  void OnPopulateMesh(engine::UiVertexHelper& vh) override { vh.Clear(); }
};

}  // namespace QelGUI

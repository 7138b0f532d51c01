#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and locks a whole subtree: the alpha multiplies the colours of every graphic under it
// (and of groups nested in it), `interactable` false makes every selectable under it
// uninteractable, and `blocksRaycasts` false lets the pointer pass through its graphics to what
// lies behind. `ignoreParentGroups` starts afresh from this group.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether an enabled group is on `holder`: a button asks every frame for each of its parents,
  // and almost none of them hold a group.
  static bool AnyEnabledOn(const GameObject& holder);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

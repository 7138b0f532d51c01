#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/ReactiveProperty.h"

class GUIBtnEffectToggle;

// Tab buttons bound to an integer setting: the button at position k stands for the value k,
// and exactly the button of the current value shows as selected.
class TabButtonActor : public engine::Component {
 public:
  std::vector<engine::Ref<GUIBtnEffectToggle>> buttons;

  // Binds the tabs to `setting`, which must outlive them. A value without a tab selects none.
  void Init(engine::ReactiveProperty<std::int32_t>& setting);
  void ChangeState(GUIBtnEffectToggle& clicked);
};

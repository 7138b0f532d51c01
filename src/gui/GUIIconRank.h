#pragma once

#include <memory>
#include <vector>

#include "base/SingletonDefine.h"
#include "engine/ui/Sprite.h"

// The rank icons, one per rank level from the lowest (index 0) up; the name labels, the
// matching slots and the result screens all take their icon from here. The scene fills
// `rankIcons`.
class GUIIconRank : public QelBase::SingletonDefine<GUIIconRank> {
 public:
  std::vector<std::shared_ptr<const engine::Sprite>> rankIcons;

  // The icon of `rank`, clamped to the icons there are: a rank below 0 shows the first, one
  // above the last index the last. Null, with a warning, when the scene gave no icons.
  std::shared_ptr<const engine::Sprite> GetImageFromIdx(int rank) const;
};

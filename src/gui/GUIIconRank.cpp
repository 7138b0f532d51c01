#include "gui/GUIIconRank.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

std::shared_ptr<const engine::Sprite> GUIIconRank::GetImageFromIdx(int rank) const {
  if (rankIcons.empty()) {
    engine::Log::Warning("GUIIconRank has no rank icons; rank " + std::to_string(rank) + " shows no icon");
    return nullptr;
  }
  const int last = static_cast<int>(rankIcons.size()) - 1;
  return rankIcons[static_cast<std::size_t>(std::clamp(rank, 0, last))];
}

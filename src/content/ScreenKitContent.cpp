#include "content/ScreenKitContent.h"

#include <cstdio>
#include <string>
#include <memory>

#include "base/SysinfoDetector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "gui/GUIIconRank.h"

namespace content {

void BuildScreenKit() {
  engine::GameObject::Create("SysinfoDetector").AddComponent<QelBase::SysinfoDetector>();

  auto& icons = engine::GameObject::Create("GUIIconRank").AddComponent<GUIIconRank>();
  for (int rank = 0; rank < kRankIconCount; ++rank) {
    char name[16];
    std::snprintf(name, sizeof name, "rank_%02d", rank);
    // The atlas warns once for each name it lacks; the ranks above a missing icon would shift
    // down onto the wrong pictures, so the table stops at the first gap.
    const engine::Sprite* sprite = engine::Sprites::Get(name);
    if (!sprite) {
      engine::Log::Warning("GUIIconRank gets " + std::to_string(rank) +
                           " rank icons; higher ranks show the highest of them");
      break;
    }
    // A sprite is a small value that shares its texture: the copy outlives a reload of the atlas.
    icons.rankIcons.push_back(std::make_shared<const engine::Sprite>(*sprite));
  }
}

}  // namespace content

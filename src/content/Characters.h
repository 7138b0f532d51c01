#pragma once

#include <string>
#include <vector>

#include "engine/core/Prefab.h"

namespace content {

// The character models the fighters wear, built from the renderer's primitive shapes. Each
// template's root carries a SkinModel with trail anchors at the feet; the root stands at the
// fighter's feet and faces +z, as the fighter does. Characters are named like their skins.
struct CharacterInfo {
  std::string name;
  bool isDefault;  // always available; the others are named like the achievement that unlocks them
};

// The default characters first, then the fifteen achievement characters in catalogue order.
const std::vector<CharacterInfo>& CharacterList();

// Every character's template, in CharacterList order, registered by name as a resource.
std::vector<engine::Prefab> RegisterCharacterTemplates();

engine::Prefab CharacterTemplate(const std::string& name);
// The winner's crown, 0.5 wide, its base at the root.
engine::Prefab CrownTemplate();

}  // namespace content

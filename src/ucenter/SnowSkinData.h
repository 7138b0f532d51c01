#pragma once

#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/ScriptableObject.h"

// What a character skin is: the template of the character model that a fighter wears, found by
// name among the templates that the content registers.
class SnowSkinData : public engine::ScriptableObject {
 public:
  std::string modelTemplate;  // the registered template's name
  bool CanChangeColor = false;

  // Null when no template of that name is registered.
  const engine::Prefab* ModelTemplate() const { return engine::Resources::LoadPrefab(modelTemplate); }
};

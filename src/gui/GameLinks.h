#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "base/IniSetting.h"

// Addresses the game opens outside itself, from the packaged "Settings/GameLinks".
class GameLinks : public QelBase::IniSetting<GameLinks> {
 public:
  // The game's page in the store, where the player rates it.
  std::string storePageAddress = "https://store.example.com/apps/rimeholt";
  // Where the rate dialog sends a player's feedback mail; none when empty.
  std::string feedbackMailAddress = "feedback@example.com";

  void Init() override;
  void ReadSettings(const nlohmann::ordered_json& json);
};

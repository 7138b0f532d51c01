#include "gui/GameLinks.h"

void GameLinks::Init() {
  if (IsInitialized()) return;
  SetIsInitialized(true);
}

void GameLinks::ReadSettings(const nlohmann::ordered_json& json) {
  if (auto it = json.find("storePageAddress"); it != json.end() && it->is_string()) storePageAddress = *it;
  if (auto it = json.find("feedbackMailAddress"); it != json.end() && it->is_string()) feedbackMailAddress = *it;
}

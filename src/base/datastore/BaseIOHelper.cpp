#include "base/datastore/BaseIOHelper.h"

#include <filesystem>
#include <memory>

#include "base/datastore/DataStoreCipherSettings.h"
#include "base/datastore/ValueText.h"
#include "engine/core/Resources.h"
#include "engine/core/RunState.h"
#include "engine/platform/PlayerPrefs.h"

namespace QelBase {

using DataStore::EncryptHelper;
using DataStore::ValueText::FormatFloat;
using DataStore::ValueText::FormatInt;
using engine::PlayerPrefs;

namespace {
std::unique_ptr<EncryptHelper> prefsCipher;
}  // namespace

const EncryptHelper& BaseIOHelper::Prefs::enc() {
  if (!prefsCipher) {
    const auto* settings = DataStore::DataStoreCipherSettings::Instance();
    prefsCipher = std::make_unique<EncryptHelper>(settings->prefsPassword, settings->prefsSalt);
    engine::RunState::OnReset([] { prefsCipher.reset(); });
  }
  return *prefsCipher;
}

void BaseIOHelper::Prefs::SetEncryptedString(std::string_view key, std::string_view value) {
  // The reader refuses deciphered bytes that are not UTF-8 (that check is what tells most
  // damaged values from good ones), so such a value would be written and then never read
  // back: it is refused here, and the value stored before stays.
  if (!DataStore::IsValidUtf8(key) || !DataStore::IsValidUtf8(value)) {
    engine::Log::Warning("Preference for key:" + std::string(DataStore::IsValidUtf8(key) ? key : "(not UTF-8)") +
                         " not stored: it is not UTF-8 text");
    return;
  }
  PlayerPrefs::SetString(enc().EncryptString(key), enc().EncryptString(value));
}

void BaseIOHelper::Prefs::SaveEncryptedString(std::string_view key, std::string_view value) {
  SetEncryptedString(key, value);
  Save();
}

void BaseIOHelper::Prefs::SetEncryptedInt(std::string_view key, int value) { SetEncryptedString(key, FormatInt(value)); }

void BaseIOHelper::Prefs::SaveEncryptedInt(std::string_view key, int value) {
  SetEncryptedInt(key, value);
  Save();
}

void BaseIOHelper::Prefs::SetEncryptedFloat(std::string_view key, float value) {
  SetEncryptedString(key, FormatFloat(value));
}

void BaseIOHelper::Prefs::SaveEncryptedFloat(std::string_view key, float value) {
  SetEncryptedFloat(key, value);
  Save();
}

void BaseIOHelper::Prefs::SetEncryptedBool(std::string_view key, bool value) {
  SetEncryptedString(key, value ? TrueString : FalseString);
}

void BaseIOHelper::Prefs::SaveEncryptedBool(std::string_view key, bool value) {
  SetEncryptedBool(key, value);
  Save();
}

bool BaseIOHelper::Prefs::Save() { return PlayerPrefs::Save(); }

std::string BaseIOHelper::Prefs::LoadEncryptedString(std::string_view key, std::string_view defaultValue) {
  std::string stored = PlayerPrefs::GetString(enc().EncryptString(key), "");
  if (stored.empty()) return std::string(defaultValue);
  std::string failure;
  if (auto plain = enc().TryDecryptString(stored, &failure)) return *plain;
  engine::Log::Warning("Fail to decrypt preference for key:" + std::string(key));
  engine::Log::Warning(failure);
  KeepIfReplaced(key);
  return std::string(defaultValue);
}

void BaseIOHelper::Prefs::KeepIfReplaced(std::string_view key) { PlayerPrefs::KeepIfReplaced(enc().EncryptString(key)); }

int BaseIOHelper::Prefs::LoadEncryptedInt(std::string_view key, int defaultValue) {
  auto value = DataStore::ValueText::ParseInt32(LoadEncryptedString(key, FormatInt(defaultValue)));
  if (!value) KeepIfReplaced(key);
  return value.value_or(defaultValue);
}

float BaseIOHelper::Prefs::LoadEncryptedFloat(std::string_view key, float defaultValue) {
  auto value = DataStore::ValueText::ParseFloat(LoadEncryptedString(key, FormatFloat(defaultValue)));
  if (!value) KeepIfReplaced(key);
  return value.value_or(defaultValue);
}

bool BaseIOHelper::Prefs::LoadEncryptedBool(std::string_view key, bool defaultValue) {
  std::string text = LoadEncryptedString(key, defaultValue ? TrueString : FalseString);
  if (text.empty()) return defaultValue;
  if (text != TrueString && text != FalseString) KeepIfReplaced(key);
  return text == TrueString;
}

int BaseIOHelper::Prefs::LoadAndSaveEncryptedInt(std::string_view key, int defaultValue) {
  int value = LoadEncryptedInt(key, defaultValue);
  SaveEncryptedInt(key, value);
  return value;
}

float BaseIOHelper::Prefs::LoadAndSaveEncryptedFloat(std::string_view key, float defaultValue) {
  float value = LoadEncryptedFloat(key, defaultValue);
  SaveEncryptedFloat(key, value);
  return value;
}

bool BaseIOHelper::Prefs::LoadAndSaveEncryptedBool(std::string_view key, bool defaultValue) {
  bool value = LoadEncryptedBool(key, defaultValue);
  SaveEncryptedBool(key, value);
  return value;
}

std::string BaseIOHelper::Prefs::LoadAndSaveEncryptedString(std::string_view key, std::string_view defaultValue) {
  std::string value = LoadEncryptedString(key, defaultValue);
  if (!value.empty()) SaveEncryptedString(key, value);
  return value;
}

void BaseIOHelper::Prefs::DeleteEncryptedKey(std::string_view key) { PlayerPrefs::DeleteKey(enc().EncryptString(key)); }

bool BaseIOHelper::Prefs::HasEncryptedKey(std::string_view key) { return PlayerPrefs::HasKey(enc().EncryptString(key)); }

std::optional<std::vector<std::uint8_t>> BaseIOHelper::Resources::LoadBytes(std::string_view resourcesPath) {
  std::filesystem::path path(resourcesPath);
  std::string reduced = (path.parent_path() / path.stem()).generic_string();
  auto text = engine::Resources::LoadText(reduced);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

}  // namespace QelBase

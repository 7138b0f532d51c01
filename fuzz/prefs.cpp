// The stored preferences file as it is on disk, read the way the game reads it at start. A file
// that does not read must be kept aside unchanged, one that does must stay; what was read must
// write back to a file that reads the same. Every entry is then taken the way the game takes
// its enciphered preferences: name and value deciphered, the value read as the kinds of
// preference and the record the game keeps there.

#include "base/datastore/BaseIOHelper.h"
#include "engine/core/RunState.h"
#include "engine/platform/PlayerPrefs.h"
#include "FuzzSupport.h"
#include "progress/UserData.h"

using engine::PlayerPrefs;
using Prefs = QelBase::BaseIOHelper::Prefs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view bytes = fuzz::Text(data, size);
  fuzz::RemoveContents(fuzz::Scratch());
  const std::filesystem::path file = fuzz::Scratch() / PlayerPrefs::FileName;
  fuzz::WriteFile(file, bytes);
  // The preferences are read again on first use after a reset, as at a start of the game.
  engine::RunState::Reset();
  const std::vector<std::string> keys = PlayerPrefs::Keys();

  const auto aside = fuzz::FilesStartingWith(fuzz::Scratch(), std::string(PlayerPrefs::FileName) + ".damaged-");
  const auto entries = PlayerPrefs::ReadFile(file);
  if (std::filesystem::exists(file)) {
    fuzz::Check(entries.has_value(), "an unreadable preference file was not kept aside");
    fuzz::Check(aside.empty(), "a preference file that was read was also kept aside");
    fuzz::Check(fuzz::ReadFile(file) == bytes, "reading the preferences changed their file");
    fuzz::Check(keys.size() == entries->size(), "the preferences hold other names than their file");
    const std::filesystem::path copy = fuzz::Scratch() / "written.json";
    fuzz::WriteFile(copy, PlayerPrefs::Serialize(*entries));
    const auto back = PlayerPrefs::ReadFile(copy);
    fuzz::Check(back && *back == *entries, "the preferences written back read differently");
  } else {
    fuzz::Check(aside.size() == 1, "an unreadable preference file went missing");
    fuzz::Check(fuzz::ReadFile(aside.front()) == bytes, "the kept copy of the preference file differs");
    fuzz::Check(keys.empty(), "an unreadable preference file gave preferences");
  }

  for (const std::string& key : keys) {
    (void)PlayerPrefs::GetInt(key, 0);
    const std::string value = PlayerPrefs::GetString(key, "");
    const auto name = Prefs::enc().TryDecryptString(key);
    if (!name) continue;
    (void)Prefs::enc().TryDecryptString(value);
    (void)Prefs::LoadEncryptedInt(*name, 0);
    (void)Prefs::LoadEncryptedFloat(*name, 0);
    (void)Prefs::LoadEncryptedBool(*name, false);
    (void)Prefs::LoadEncryptedObject<QelBase::UCenter::UserData>(*name);
  }
  return 0;
}

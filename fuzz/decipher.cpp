// A file of the object store as it is on disk: any bytes, read by the store the way the game
// reads a store at start (decipher, then the key-value record). A file that does not read must
// be kept aside unchanged; one that does must stay where it is. Any text the cipher takes must
// come back from it as it went in.

#include <memory>

#include "base/datastore/EncryptHelper.h"
#include "base/datastore/KVDataStore.h"
#include "base/datastore/ObjDataStore.h"
#include "FuzzSupport.h"

using namespace QelBase::DataStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view bytes = fuzz::Text(data, size);
  auto store = std::make_shared<ObjDataStore>(ObjDataStore::DefaultDirName, std::make_shared<fuzz::ScratchPath>());
  const std::filesystem::path directory = fuzz::Scratch() / ObjDataStore::DefaultDirName;
  fuzz::RemoveContents(directory);
  const std::filesystem::path file = store->GetPath("Fuzzed");
  fuzz::WriteFile(file, bytes);

  KVDataStore kv("Fuzzed", store);
  kv.Load();
  const auto aside = fuzz::FilesStartingWith(directory, "Fuzzed.damaged-");
  if (std::filesystem::exists(file)) {
    fuzz::Check(aside.empty(), "a store file that was read was also kept aside");
    fuzz::Check(fuzz::ReadFile(file) == bytes, "reading a store file changed it");
  } else {
    fuzz::Check(aside.size() == 1, "an unreadable store file went missing");
    fuzz::Check(fuzz::ReadFile(aside.front()) == bytes, "the kept copy of an unreadable store file differs");
    fuzz::Check(kv.Keys().empty(), "an unreadable store file gave keys");
  }

  if (IsValidUtf8(bytes)) {
    const EncryptHelper& cipher = store->Cipher();
    const std::string sealed = cipher.EncryptString(bytes);
    fuzz::Check(cipher.DecryptString(sealed) == bytes, "a text did not come back through the cipher");
  }
  return 0;
}

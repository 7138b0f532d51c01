// The save inspector's command line: the input is split into arguments at NUL bytes. A command
// line that is accepted names a data directory and one command, and dump's store file is a
// plain name inside the object store, never a path.

#include "FuzzSupport.h"
#include "tools/save/SaveOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args = fuzz::Arguments(data, size);

  const save::SaveParse parsed = save::ParseSaveOptions(args);
  const save::SaveOptions& o = parsed.options;
  if (parsed.error.empty() && !o.help && !o.version) {
    fuzz::Check(!o.dataDir.empty(), "no data directory was taken");
    fuzz::Check(o.command == "list" || o.command == "dump" || o.command == "prefs", "an unknown command was taken");
    if (o.command == "dump") {
      fuzz::Check(!o.name.empty() && o.name != "." && o.name != ".." && o.name.find('/') == std::string::npos,
                  "dump took a path for a store file");
    }
  }
  fuzz::Check(parsed.error.find('\n') == std::string::npos, "an error of more than one line");
  return 0;
}

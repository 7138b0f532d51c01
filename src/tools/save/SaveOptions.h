#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace save {

// What rimeholt-save was asked to do.
struct SaveOptions {
  std::string dataDir;
  std::string command;  // list, dump or prefs
  std::string name;     // dump's store file, a plain file name
  bool help = false;
  bool version = false;
};

struct SaveParse {
  SaveOptions options;
  std::string error;  // one line; empty when the command line was understood
};

SaveParse ParseSaveOptions(const std::vector<std::string>& args);
// The command line as declared, reading into `options`: the parser, the help and the manual
// page all come from it.
void DeclareSaveOptions(CLI::App& cli, SaveOptions& options);
// The help, written from the same declarations the parser reads.
std::string SaveUsage();

}  // namespace save

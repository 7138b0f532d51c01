// rimeholt-save: shows what a data directory holds, deciphered. It never writes.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/datastore/SaveInspector.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Version.h"

namespace {

using QelBase::DataStore::SaveInspector;

constexpr const char* Usage =
    "usage: rimeholt-save --data-dir DIR COMMAND\n"
    "  list         the object store files and the preference names\n"
    "  dump NAME    the deciphered JSON of one object store file\n"
    "  prefs        every enciphered preference as its key and value\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "Exit status: 0 all read, 1 a file is missing or damaged, 2 bad usage.\n";

int BadUsage(const std::string& message) {
  std::cerr << "rimeholt-save: " << message << " (see --help)\n";
  return 2;
}

void Damaged(const std::string& what, const std::string& reason) {
  std::cerr << "rimeholt-save: " << what << ": " << reason << "\n";
}

int List(const SaveInspector& inspector) {
  int status = 0;
  std::string error;
  auto names = inspector.StoreNames(&error);
  if (!names) {
    Damaged("ObjDataStore", error);
    status = 1;
  } else {
    for (const auto& name : *names) {
      std::cout << "store " << name << "\n";
      auto store = inspector.ReadStore(name);
      if (!store.json) {
        Damaged("ObjDataStore/" + name, store.error);
        status = 1;
      }
    }
  }
  auto prefs = inspector.ReadPrefs();
  if (!prefs.error.empty()) {
    Damaged("prefs", prefs.error);
    return 1;
  }
  for (const auto& pref : prefs.entries) {
    std::cout << "pref " << pref.key << (pref.enciphered ? " (enciphered)" : "") << "\n";
    if (!pref.error.empty()) {
      Damaged("pref " + pref.key, pref.error);
      status = 1;
    }
  }
  return status;
}

int Dump(const SaveInspector& inspector, const std::string& name) {
  auto store = inspector.ReadStore(name);
  if (!store.json) {
    Damaged("ObjDataStore/" + name, store.error);
    return 1;
  }
  std::cout << *store.json << "\n";
  return 0;
}

int Prefs(const SaveInspector& inspector) {
  auto prefs = inspector.ReadPrefs();
  if (!prefs.error.empty()) {
    Damaged("prefs", prefs.error);
    return 1;
  }
  int status = 0;
  for (const auto& pref : prefs.entries) {
    if (!pref.enciphered) continue;
    if (!pref.error.empty()) {
      Damaged("pref " + pref.key, pref.error);
      status = 1;
      continue;
    }
    std::cout << pref.key << " = " << pref.value << "\n";
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<std::string> dataDir;
  std::vector<std::string> words;
  engine::CommandLine line(args);
  std::string error;
  while (line.Next()) {
    const std::string& arg = line.name();
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      if (!line.Switch(error)) return BadUsage(error);
      if (arg == "--version") {
        std::cout << "rimeholt-save " << engine::kVersion << "\n";
      } else {
        std::cout << Usage;
      }
      return 0;
    }
    if (arg == "--data-dir") {
      std::string value;
      if (!line.Value(value, error)) return BadUsage("--data-dir needs a directory");
      dataDir = value;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return BadUsage("unknown option " + arg);
    } else {
      words.push_back(arg);
    }
  }
  if (!dataDir || dataDir->empty()) return BadUsage("--data-dir DIR is required");
  if (words.empty()) return BadUsage("no command given");
  const std::string& command = words[0];
  const std::size_t expected = command == "dump" ? 2 : 1;
  if (command != "list" && command != "dump" && command != "prefs") return BadUsage("unknown command " + command);
  if (words.size() < expected) return BadUsage("dump needs the NAME of a store file");
  if (words.size() > expected) return BadUsage("unexpected argument " + words[expected]);
  if (command == "dump" && (words[1].empty() || words[1] == "." || words[1] == ".." ||
                            words[1].find('/') != std::string::npos)) {
    return BadUsage("NAME is a file name inside ObjDataStore, not a path");
  }

  std::error_code ec;
  if (!std::filesystem::is_directory(*dataDir, ec)) {
    Damaged(*dataDir, "not a directory");
    return 1;
  }
  SaveInspector inspector(*dataDir);
  if (command == "list") return List(inspector);
  if (command == "dump") return Dump(inspector, words[1]);
  return Prefs(inspector);
}

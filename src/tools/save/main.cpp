// rimeholt-save: shows what a data directory holds, deciphered. It never writes.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "base/datastore/SaveInspector.h"
#include "base/replay/MatchReplay.h"
#include "engine/platform/FileIO.h"
#include "engine/core/Version.h"
#include "tools/save/SaveOptions.h"

namespace {

using QelBase::DataStore::SaveInspector;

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

// The ring of replays: one line each, oldest first. A replay another game version recorded is
// listed as such (this build cannot play it); one that cannot be read is named, with exit 1.
int Replays(const std::filesystem::path& dataDir) {
  using namespace QelBase::Replay;
  int status = 0;
  const ReplayRing ring(dataDir);
  for (const std::filesystem::path& file : ring.List()) {
    const std::string name = file.filename().string();
    std::string error;
    const auto bytes = engine::FileIO::ReadAll(file, &error);
    try {
      if (!bytes) throw ReplayFileError("cannot read it: " + error);
      const MatchReplay r = Decode(*bytes, {});
      char line[160];
      std::snprintf(line, sizeof line, "replay %s  %s  stage %d  place %d of %zu  %.2f s", name.c_str(), r.recorded.c_str(),
                    r.stage, r.outcome.place, r.rivals.size() + 1, r.Seconds());
      std::cout << line << (r.outcome.left ? "  left" : "") << (r.pilot.empty() ? "" : "  by the " + r.pilot);
      if (r.gameVersion != engine::kVersion) std::cout << "  recorded by " << r.gameVersion << ", which this build cannot play";
      std::cout << "\n";
    } catch (const ReplayFileError& e) {
      Damaged(std::string(ReplayRing::kFolder) + "/" + name, e.what());
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const save::SaveParse parsed = save::ParseSaveOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) return BadUsage(parsed.error);
  const save::SaveOptions& o = parsed.options;
  if (o.help) {
    std::cout << save::SaveUsage();
    return 0;
  }
  if (o.version) {
    std::cout << "rimeholt-save " << engine::kVersion << "\n";
    return 0;
  }

  std::error_code ec;
  if (!std::filesystem::is_directory(o.dataDir, ec)) {
    Damaged(o.dataDir, "not a directory");
    return 1;
  }
  if (o.command == "replays") return Replays(o.dataDir);
  SaveInspector inspector(o.dataDir);
  // A directory the game never wrote (a mistyped path, "/") would otherwise list nothing and
  // pass for an empty career.
  if (!std::filesystem::exists(inspector.StoreDirectory(), ec) && !inspector.ReadPrefs().exists) {
    Damaged(o.dataDir, "holds no saves of the game (no ObjDataStore, no prefs.json)");
    return 1;
  }
  if (o.command == "list") return List(inspector);
  if (o.command == "dump") return Dump(inspector, o.name);
  return Prefs(inspector);
}

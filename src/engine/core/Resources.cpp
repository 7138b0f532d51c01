#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/Version.h"

namespace engine {
namespace {

std::filesystem::path DefaultDirectory() {
#ifdef __EMSCRIPTEN__
  // No program file to look beside: a program under node is told where its script is
  // (tools/web/node-env.js), and the page packs the resources at /resources, its working
  // directory being /.
  if (const char* dir = std::getenv("RIMEHOLT_PROGRAM_DIR"); dir && *dir) {
    return Resources::FindDirectory(dir, std::getenv("XDG_DATA_DIRS"));
  }
  return "resources";
#endif
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "resources";
  return Resources::FindDirectory(exe.parent_path(), std::getenv("XDG_DATA_DIRS"));
}

std::filesystem::path& DirectoryRef() {
  static std::filesystem::path directory = DefaultDirectory();
  return directory;
}

std::map<std::string, Prefab, std::less<>>& Prefabs() {
  static std::map<std::string, Prefab, std::less<>> prefabs;
  return prefabs;
}

}  // namespace

std::filesystem::path Resources::FindDirectory(const std::filesystem::path& executableDir, const char* xdgDataDirs) {
  const std::filesystem::path beside = executableDir / "resources";
  std::vector<std::filesystem::path> candidates = {beside, (executableDir / kInstallBinToData).lexically_normal()};
  std::string_view dirs = xdgDataDirs && *xdgDataDirs ? xdgDataDirs : "/usr/local/share:/usr/share";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t colon = dirs.find(':', start);
    if (colon == std::string_view::npos) colon = dirs.size();
    std::string_view entry = dirs.substr(start, colon - start);
    // The XDG rule: only absolute entries count.
    if (!entry.empty() && entry.front() == '/') candidates.push_back(std::filesystem::path(entry) / kDataDirName);
    start = colon + 1;
  }
  for (const auto& dir : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(dir / "Localization.csv", ec)) return dir;
  }
  return beside;
}

void Resources::SetDirectory(std::filesystem::path directory) { DirectoryRef() = std::move(directory); }

const std::filesystem::path& Resources::Directory() { return DirectoryRef(); }

std::optional<std::string> Resources::LoadText(std::string_view path) {
  // Paths are ours, never the player's; still, keep lookups inside the resources directory.
  if (path.find("..") != std::string_view::npos) return std::nullopt;
  for (const char* extension : {".json", ".csv", ".txt"}) {
    std::filesystem::path file = Directory() / (std::string(path) + extension);
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return std::nullopt;
}

void Resources::RegisterPrefab(Prefab prefab) {
  std::string name = prefab.name();
  Prefabs().insert_or_assign(std::move(name), std::move(prefab));
}

const Prefab* Resources::LoadPrefab(std::string_view name) {
  auto& prefabs = Prefabs();
  auto it = prefabs.find(name);
  return it == prefabs.end() ? nullptr : &it->second;
}

void Resources::UnregisterPrefab(std::string_view name) {
  auto& prefabs = Prefabs();
  if (auto it = prefabs.find(name); it != prefabs.end()) prefabs.erase(it);
}

}  // namespace engine

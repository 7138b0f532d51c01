#pragma once

// Shared by the fuzz targets. Each target is one program that libFuzzer drives; what it reads
// goes through the same code the game runs on a player's files, in a scratch data directory
// of its own that is removed when the program ends.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/datastore/IDataPath.h"
#include "engine/core/Log.h"
#include "engine/platform/DataPath.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A command line from the input: its arguments apart at each NUL byte (none for an empty
// input, an empty argument between two NULs).
inline std::vector<std::string> Arguments(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  if (size > 0) args.emplace_back();
  for (char c : Text(data, size)) {
    if (c == '\0') {
      args.emplace_back();
    } else {
      args.back() += c;
    }
  }
  return args;
}

// A finding that is no crash: a property that must hold for every input did not.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}
inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// A data directory in memory (/dev/shm where there is one: the stores flush every write to the
// disk, and a fuzzer writes thousands of times a second), made and taken as the persistent
// data directory on first use, removed at exit.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path directory = [] {
    std::error_code ec;
    std::string pattern = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm/rimeholt-fuzz-XXXXXX"
                                                                         : "/tmp/rimeholt-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) Fail("cannot make a scratch directory");
    std::atexit([] {
      std::error_code removeError;
      std::filesystem::remove_all(Scratch(), removeError);
    });
    engine::DataPath::SetDirectory(pattern);
    return std::filesystem::path(pattern);
  }();
  return directory;
}

// Everything the code under test logs about a bad input is expected; it would only slow the
// fuzzer down and bury its own report.
inline void Quiet() {
  static const int sink = engine::Log::AddSink([](const engine::LogEntry&) {});
  (void)sink;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write a scratch file");
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files of `directory` whose names start with `prefix`.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& directory,
                                                            std::string_view prefix) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

inline void RemoveContents(const std::filesystem::path& directory) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
}

// The scratch directory as an object store's base directory.
struct ScratchPath : QelBase::DataStore::IDataPath {
  std::string Path() const override { return Scratch().string(); }
};

}  // namespace fuzz

// rimeholt-synth: makes every sound of the game from the parameter file resources/audio/sounds.json,
// at build time, into 16-bit WAV files and the bank index the mixer loads (engine/audio/Synth.h
// says how they are made).
//
//   rimeholt-synth --params sounds.json --out DIR
//
// Exit code 0 on success, 1 when the parameter file is wrong, 2 on bad usage.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/audio/Synth.h"

int main(int argc, char** argv) {
  std::filesystem::path params, out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--params" || arg == "--out") && i + 1 < argc) {
      (arg == "--params" ? params : out) = argv[++i];
    } else {
      std::fprintf(stderr, "usage: rimeholt-synth --params sounds.json --out DIR\n");
      return 2;
    }
  }
  if (params.empty() || out.empty()) {
    std::fprintf(stderr, "usage: rimeholt-synth --params sounds.json --out DIR\n");
    return 2;
  }
  try {
    engine::audio::WriteSoundBank(params, out);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rimeholt-synth: %s\n", e.what());
    return 1;
  }
}

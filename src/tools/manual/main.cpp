// rimeholt-manual PROGRAM FILE: writes the manual page of rimeholt, rimeholt-sim or rimeholt-save
// to FILE, from the declarations the program's own parser reads, so that the page lists what
// the program takes. Run by the build; not installed.
#include <cstdio>
#include <fstream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Options.h"
#include "engine/core/Cli.h"
#include "engine/core/Version.h"
#include "tools/save/SaveOptions.h"
#include "tools/sim/SimOptions.h"

namespace {

// Fills ManualInfo by position, so the order here must follow the order of its fields. The last
// one joins the name, a space and the engine's version.
engine::cli::ManualInfo Info(const std::string& name, std::string summary, std::string description) {
  return {name, 6, std::move(summary), std::move(description), name + " " + engine::kVersion};
}

}  // namespace

int main(int argc, char** argv) {
  // argc counts the program's own name, so 3 means exactly two arguments. Bad usage exits with 2,
  // a page that could not be written with 1.
  if (argc != 3) {
    std::fprintf(stderr, "usage: rimeholt-manual rimeholt|rimeholt-sim|rimeholt-save FILE\n");
    return 2;
  }
  const std::string program = argv[1];
  CLI::App cli;
  engine::cli::ManualInfo info;
  if (program == "rimeholt") {
    app::Options options;
    app::DeclareOptions(cli, options);
    info = Info(program, "snowball arcade game: knock your rivals off a breaking field",
                "Every fighter on a floating field pushes a snowball that grows as it rolls; launch it to\n"
                "knock rivals off the field while the field breaks apart. The last one standing wins.\n"
                "Between matches the player earns experience and ranks, unlocks achievements and skins,\n"
                "and spins a roulette.\n"
                "\n"
                "Drag anywhere, or hold the arrow keys or WASD, to steer; release, or press Space, to\n"
                "launch the ball. Escape goes back and pauses a match; F11 or Alt+Enter switch\n"
                "fullscreen. Saves and preferences are kept in $XDG_DATA_HOME/Rimeholt/Rimeholt unless\n"
                "--data-dir names another directory.");
  } else if (program == "rimeholt-sim") {
    sim::SimOptions options;
    // DeclareSimOptions needs a flag to bind; nothing here reads it, as no command line of
    // rimeholt-sim is parsed.
    bool sawMatches = false;
    sim::DeclareSimOptions(cli, options, sawMatches);
    info = Info(program, "play whole matches of the game headless and print their figures",
                "Plays whole matches through the game's real scene and state machine, as fast as the\n"
                "machine allows, and prints one line per match (stage, rivals, the places with each\n"
                "fighter's kills, whether the player won, the match's length) and a summary with figures\n"
                "per stage. The same seed gives the same match lines, byte for byte.");
  } else if (program == "rimeholt-save") {
    // The declarations keep references to this object, which ends with the block, so cli may be
    // described afterwards but must not parse.
    save::SaveOptions options;
    save::DeclareSaveOptions(cli, options);
    info = Info(program, "show what a data directory of the game holds, deciphered",
                "Reads a data directory of the game and never writes to it: the object store files and\n"
                "the stored preferences, deciphered.");
  } else {
    // An unknown name returns before FILE is opened, so a page already there is not truncated.
    std::fprintf(stderr, "rimeholt-manual: no manual page for '%s'\n", program.c_str());
    return 2;
  }
  // An earlier page is replaced whole, and binary mode keeps the line ends as ManualPage gave
  // them.
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << engine::cli::ManualPage(cli, info);
  // Closing flushes what is still buffered, and a failure there, such as a full disk, sets the
  // stream's fail state. Testing after the close catches that as well as a failed open or write.
  out.close();
  if (!out) {
    std::fprintf(stderr, "rimeholt-manual: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

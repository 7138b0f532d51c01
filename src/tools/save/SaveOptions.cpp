/*
 * Turns the arguments of rimeholt-save into a SaveOptions or a one-line error. One set of
 * declarations serves both parsing and the help text; parsing fills the options through callbacks
 * that hold references to them. Rules that span several options are checked afterwards, and only
 * when neither help nor version was asked for.
 */
#include "tools/save/SaveOptions.h"

#include "engine/core/Cli.h"

namespace save {

void DeclareSaveOptions(CLI::App& cli, SaveOptions& o) {
  using engine::cli::AddSwitch;
  using engine::cli::AddValue;
  // Drops CLI11's built-in help flag, whose names would clash with the -h,--help switch declared
  // below.
  cli.set_help_flag();
  cli.description("usage: rimeholt-save --data-dir DIR COMMAND");
  cli.footer("Exit status: 0 all read, 1 a file is missing or damaged, 2 bad usage.");
  cli.add_subcommand("list", "the object store files and the preference names")->callback([&o] { o.command = "list"; });
  CLI::App* dump = cli.add_subcommand("dump", "the deciphered JSON of one object store file");
  dump->add_option("NAME", o.name);
  dump->callback([&o] { o.command = "dump"; });
  cli.add_subcommand("prefs", "every enciphered preference as its key and value")->callback([&o] { o.command = "prefs"; });
  cli.add_subcommand("replays", "the recorded matches kept, oldest first: date, stage, place, length")
      ->callback([&o] { o.command = "replays"; });
  AddValue(cli, "--data-dir", "DIR", "the data directory to read", [&o](const std::string& text) -> std::string {
    if (text.empty()) return "--data-dir needs a directory";
    o.dataDir = text;
    return {};
  });
  AddSwitch(cli, "-h,--help", "this text", o.help);
  AddSwitch(cli, "--version", "the version", o.version);
  // No command is accepted here so that --help or --version can stand alone; Check reports it
  // otherwise.
  cli.require_subcommand(0, 1);
}

namespace {

std::string Check(const SaveOptions& o) {
  if (o.dataDir.empty()) return "--data-dir DIR is required";
  if (o.command.empty()) return "no command given";
  if (o.command != "dump") return {};
  if (o.name.empty()) return "dump needs the NAME of a store file";
  // "." and ".." hold no slash, so they need their own test: "a/b" is caught by the find, ".."
  // would pass it.
  if (o.name == "." || o.name == ".." || o.name.find('/') != std::string::npos) {
    return "NAME is a file name inside ObjDataStore, not a path";
  }
  return {};
}

}  // namespace

SaveParse ParseSaveOptions(const std::vector<std::string>& args) {
  SaveParse result;
  CLI::App cli;
  DeclareSaveOptions(cli, result.options);
  result.error = engine::cli::Parse(cli, args);
  if (result.error.empty() && !result.options.help && !result.options.version) result.error = Check(result.options);
  return result;
}

std::string SaveUsage() {
  SaveOptions ignored;
  CLI::App cli;
  DeclareSaveOptions(cli, ignored);
  return engine::cli::Help(cli, 18);
}

}  // namespace save

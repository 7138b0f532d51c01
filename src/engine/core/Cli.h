#pragma once

// The programs' command lines, declared on CLI11, read the same way in all of them:
// - a value comes after '=' ("--seed=5") or as the next argument ("--seed 5"); "--x=" is an
//   empty value, never a request to take the next argument;
// - a switch refuses a value ("--json=yes"), and an option never takes another option as its
//   value ("--data-dir --json" is an error; "--data-dir=--json" names that directory);
// - every error is one line, worded by the program where a value is checked;
// - the help is written from the declarations, in the programs' own two-column layout.
// An option is declared with its value's name as the option's type name (`->type_name("N")`)
// and the description as lines joined by '\n'; the help indents every line to one column.

#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace engine::cli {

// Checks and keeps an option's value; returns why it was refused, or an empty text.
using Take = std::function<std::string(const std::string& value)>;

// Declares an option with one value. `take` runs as the option is read, in command-line order,
// so the first bad argument is the one reported; given twice, the last value stays.
CLI::Option* AddValue(CLI::App& app, const std::string& name, const std::string& valueName,
                      const std::string& description, Take take);

// Declares a switch that runs `on` each time it is given.
CLI::Option* AddSwitch(CLI::App& app, const std::string& name, const std::string& description,
                       std::function<void()> on);
CLI::Option* AddSwitch(CLI::App& app, const std::string& name, const std::string& description, bool& on);

// Reads `args` (the program's name left out) into what `app` declares. Returns the one-line
// error, or an empty text when everything was understood.
std::string Parse(CLI::App& app, const std::vector<std::string>& args);

// `text` with its control characters escaped ("\n", "\x1b"), for echoing an argument in an
// error: the error stays one line and cannot move the terminal's cursor or change its colours.
// Parse's errors come out this way; a program's own later checks that echo an argument use it.
std::string Printable(const std::string& text);

// The help: the app's description (its usage line), its commands, its options as declared
// with each description starting at `column`, then its footer.
std::string Help(const CLI::App& app, std::size_t column);

// What a manual page says beyond the declarations.
struct ManualInfo {
  std::string name;         // the program
  int section = 6;          // games
  std::string summary;      // the NAME line's words after "name \-"
  std::string description;  // paragraphs apart at blank lines
  std::string version;      // "rimeholt 0.1.0"
};

// The manual page (roff, man macros): synopsis from the app's usage line, the description, the
// commands and options as declared (a description's lines joined into one paragraph), and the
// app's footer as notes.
std::string ManualPage(const CLI::App& app, const ManualInfo& info);

}  // namespace engine::cli

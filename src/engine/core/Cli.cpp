#include "engine/core/Cli.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>

namespace engine::cli {

namespace {

bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// The option `name` names in `app`, or in one of its commands (an option of the program's is
// read wherever it stands).
const CLI::Option* Find(const CLI::App& app, const std::string& name) {
  if (const CLI::Option* option = app.get_option_no_throw(name)) return option;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (const CLI::Option* option = command->get_option_no_throw(name)) return option;
  }
  return nullptr;
}

// The arguments as CLI11 reads them, every value as the argument after its option, where
// CLI11 takes it whatever it looks like. Errors in the command line's shape are found here, so
// that they are worded the same for every option.
std::string Normalise(const CLI::App& app, const std::vector<std::string>& args, std::vector<std::string>& out) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!IsOption(arg)) {
      out.push_back(arg);
      continue;
    }
    // Only "--name=value" is split: a short option's '=' is part of its name.
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const CLI::Option* option = Find(app, name);
    if (!option || option->get_positional()) return "unknown option '" + name + "'";
    out.push_back(name);
    if (option->get_items_expected_max() == 0) {
      if (equals != std::string::npos) return name + " takes no value";
    } else if (equals != std::string::npos) {
      out.push_back(arg.substr(equals + 1));
    } else if (i + 1 == args.size()) {
      return name + " needs a value";
    } else if (args[i + 1].rfind("--", 0) == 0) {
      return name + " needs a value, not the option '" + args[i + 1] + "'";
    } else {
      out.push_back(args[++i]);
    }
  }
  return {};
}

std::string Run(CLI::App& app, const std::vector<std::string>& args) {
  std::vector<std::string> words;
  if (std::string error = Normalise(app, args, words); !error.empty()) return error;
  // What no declaration takes is reported below, in the same words for every program.
  app.allow_extras();
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
    command->allow_extras();
    command->fallthrough();
  }
  // CLI11 reads the arguments from the back.
  std::reverse(words.begin(), words.end());
  try {
    app.parse(words);
  } catch (const CLI::ParseError& error) {
    return error.what();
  }
  const std::vector<std::string> extra = app.remaining(true);
  if (extra.empty()) return {};
  const bool commands = !app.get_subcommands([](const CLI::App*) { return true; }).empty();
  if (commands && app.get_subcommands().empty()) return "unknown command '" + extra.front() + "'";
  return "unexpected argument '" + extra.front() + "'";
}

}  // namespace

std::string Printable(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      static const char* const digits = "0123456789abcdef";
      shown += "\\x";
      shown += digits[byte >> 4];
      shown += digits[byte & 0xf];
    } else {
      shown += c;
    }
  }
  return shown;
}

CLI::Option* AddValue(CLI::App& app, const std::string& name, const std::string& valueName,
                      const std::string& description, Take take) {
  // A refusal ends the parse with the program's own words as the whole message.
  auto keep = [take = std::move(take)](const std::string& value) {
    if (std::string refused = take(value); !refused.empty()) throw CLI::ValidationError(refused);
  };
  return app.add_option_function<std::string>(name, keep, description)->type_name(valueName)->trigger_on_parse();
}

CLI::Option* AddSwitch(CLI::App& app, const std::string& name, const std::string& description,
                       std::function<void()> on) {
  return app.add_flag_callback(name, std::move(on), description)->trigger_on_parse();
}

CLI::Option* AddSwitch(CLI::App& app, const std::string& name, const std::string& description, bool& on) {
  return AddSwitch(app, name, description, [&on] { on = true; });
}

std::string Parse(CLI::App& app, const std::vector<std::string>& args) { return Printable(Run(app, args)); }

namespace {

// `text`'s lines, the first after `head` padded to `column`, the others indented to it.
void Column(std::ostringstream& out, const std::string& head, const std::string& text, std::size_t column) {
  out << "  " << head;
  const std::size_t used = head.size() + 2;
  out << std::string(used < column ? column - used : 2, ' ');
  std::istringstream lines(text);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    if (!first) out << std::string(column, ' ');
    out << line << "\n";
    first = false;
  }
  if (first) out << "\n";
}

// The words a command takes, as their names: "NAME".
std::string Words(const CLI::App& command) {
  std::string words;
  for (const CLI::Option* word : command.get_options([](const CLI::Option* o) { return o->get_positional(); })) {
    if (!words.empty()) words += ' ';
    words += word->get_name(true);
  }
  return words;
}

std::string Head(const CLI::Option& option) {
  const std::string type = option.get_type_name();
  return option.get_name() + (option.get_items_expected_max() == 0 || type.empty() ? "" : " " + type);
}

}  // namespace

std::string Help(const CLI::App& app, std::size_t column) {
  std::ostringstream out;
  if (!app.get_description().empty()) out << app.get_description() << "\n";
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    const std::string words = Words(*command);
    const std::string head = words.empty() ? command->get_name() : command->get_name() + ' ' + words;
    Column(out, head, command->get_description(), column);
  }
  for (const CLI::Option* option : app.get_options([](const CLI::Option* o) { return !o->get_positional(); })) {
    if (option->get_group().empty()) continue;  // hidden
    Column(out, Head(*option), option->get_description(), column);
  }
  const std::string footer = app.get_footer();
  if (!footer.empty()) out << footer << (footer.back() == '\n' ? "" : "\n");
  return out.str();
}

namespace {

// Text as roff reads it: backslashes and minus signs escaped, a line never starting with a
// control character, and lines joined into one filled paragraph.
std::string Roff(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    lineStart = false;
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Paragraphs apart at blank lines, each one filled.
void Paragraphs(std::ostringstream& out, const std::string& text) {
  std::istringstream lines(text);
  std::string line, paragraph;
  auto flush = [&] {
    if (!paragraph.empty()) out << ".PP\n" << Roff(paragraph) << "\n";
    paragraph.clear();
  };
  while (std::getline(lines, line)) {
    if (line.empty()) {
      flush();
    } else {
      if (!paragraph.empty()) paragraph += '\n';
      paragraph += line;
    }
  }
  flush();
}

// One entry of a list: the name in bold, the words it takes in italics, then what it does.
void Term(std::ostringstream& out, const std::string& name, const std::string& words, const std::string& text) {
  if (words.empty()) {
    out << ".TP\n.B " << Roff(name) << "\n";
  } else {
    out << ".TP\n.BI \"" << Roff(name) << " \" \"" << Roff(words) << "\"\n";
  }
  out << Roff(text) << "\n";
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string ManualPage(const CLI::App& app, const ManualInfo& info) {
  std::ostringstream out;
  out << ".TH " << Upper(info.name) << " " << info.section << " \"\" \"" << Roff(info.version) << "\" \""
      << (info.section == 6 ? "Games" : "User Commands") << "\"\n";
  out << ".SH NAME\n" << Roff(info.name) << " \\- " << Roff(info.summary) << "\n";
  // The usage line without its "usage: " and the program's name.
  std::string synopsis = app.get_description();
  if (synopsis.rfind("usage: ", 0) == 0) synopsis.erase(0, 7);
  if (synopsis.rfind(info.name, 0) == 0) synopsis.erase(0, info.name.size());
  out << ".SH SYNOPSIS\n.B " << Roff(info.name) << "\n" << Roff(synopsis.empty() ? synopsis : synopsis.substr(1)) << "\n";
  if (!info.description.empty()) {
    out << ".SH DESCRIPTION\n";
    Paragraphs(out, info.description);
  }
  const auto commands = app.get_subcommands([](const CLI::App*) { return true; });
  if (!commands.empty()) out << ".SH COMMANDS\n";
  for (const CLI::App* command : commands) {
    Term(out, command->get_name(), Words(*command), command->get_description());
  }
  out << ".SH OPTIONS\n";
  for (const CLI::Option* option : app.get_options([](const CLI::Option* o) { return !o->get_positional(); })) {
    if (option->get_group().empty()) continue;  // hidden
    Term(out, option->get_name(), option->get_items_expected_max() == 0 ? "" : option->get_type_name(),
         option->get_description());
  }
  const std::string footer = app.get_footer();
  if (!footer.empty()) {
    out << ".SH NOTES\n";
    Paragraphs(out, footer);
  }
  return out.str();
}

}  // namespace engine::cli

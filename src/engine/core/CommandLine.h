#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Walks a command line one option at a time, taking an option's value either attached
// ("--seed=5") or as the next argument ("--seed 5"), so that every program reads both the same
// way. Only arguments starting with "--" are split at '='; a lone word keeps its '=' (a file
// name may hold one).
class CommandLine {
 public:
  explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {}

  // Moves to the next argument; false once all were read.
  bool Next() {
    if (next_ >= args_.size()) return false;
    const std::string& arg = args_[next_++];
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    attached_ = equals != std::string::npos;
    name_ = attached_ ? arg.substr(0, equals) : arg;
    value_ = attached_ ? arg.substr(equals + 1) : std::string();
    return true;
  }

  // The current argument, without an attached "=value".
  const std::string& name() const { return name_; }
  bool hasAttachedValue() const { return attached_; }

  // The current option's value: the attached one, else the next argument (which is then
  // consumed). False, with `error` set, when there is none.
  bool Value(std::string& out, std::string& error) {
    if (attached_) {
      out = value_;
      return true;
    }
    if (next_ >= args_.size()) {
      error = name_ + " needs a value";
      return false;
    }
    out = args_[next_++];
    return true;
  }

  // A switch takes no value: false, with `error` set, for "--switch=something".
  bool Switch(std::string& error) const {
    if (!attached_) return true;
    error = name_ + " takes no value";
    return false;
  }

 private:
  std::vector<std::string> args_;
  std::size_t next_ = 0;
  std::string name_;
  std::string value_;
  bool attached_ = false;
};

}  // namespace engine

#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Opens an address outside the game (a store page, a mail link) the platform's way. The front
// installs how; without one the request is only logged and kept, as in headless runs and
// tests. A handler answers whether the platform took the address; when it did not, a warning
// names the address that could not be opened.
class UrlOpener {
 public:
  // False when the installed handler could not open the address.
  static bool Open(const std::string& address);
  static void SetHandler(std::function<bool(const std::string&)> handler);
  // A handler that cannot tell: every address counts as opened.
  template <class F>
    requires std::is_void_v<std::invoke_result_t<F, const std::string&>>
  static void SetHandler(F handler) {
    SetHandler(std::function<bool(const std::string&)>([h = std::move(handler)](const std::string& a) {
      h(a);
      return true;
    }));
  }
  // What was asked to open this run, oldest first.
  static const std::vector<std::string>& Opened();
};

}  // namespace engine

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Opens an address outside the game (a store page, a mail link) the platform's way. The front
// installs how; without one the request is only logged and kept, as in headless runs and
// tests.
class UrlOpener {
 public:
  static void Open(const std::string& address);
  static void SetHandler(std::function<void(const std::string&)> handler);
  // What was asked to open this run, oldest first.
  static const std::vector<std::string>& Opened();
};

}  // namespace engine

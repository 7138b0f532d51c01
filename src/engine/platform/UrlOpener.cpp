#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"

namespace engine {

namespace {
struct State {
  std::function<bool(const std::string&)> handler;
  std::vector<std::string> opened;
  bool linked = false;
};
State& S() {
  static State state;
  if (!state.linked) {
    state.linked = true;
    RunState::OnReset([] {
      S().opened.clear();
      S().handler = nullptr;
      S().linked = false;
    });
  }
  return state;
}
}  // namespace

bool UrlOpener::Open(const std::string& address) {
  State& s = S();
  s.opened.push_back(address);
  Log::Info("opening " + address);
  if (!s.handler || s.handler(address)) return true;
  Log::Warning("the platform could not open " + address + "; nothing was opened");
  return false;
}

void UrlOpener::SetHandler(std::function<bool(const std::string&)> handler) { S().handler = std::move(handler); }

const std::vector<std::string>& UrlOpener::Opened() { return S().opened; }

}  // namespace engine

#include "engine/platform/ReadFailures.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "engine/core/RunState.h"

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  int nextId = 1;
  std::vector<std::pair<int, ReadFailures::Listener>> listeners;
  std::vector<ReadFailures::Failure> failures;
  bool resetRegistered = false;
};

Registry& Shared() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

int ReadFailures::Listen(Listener listener) {
  Registry& all = Shared();
  std::lock_guard lock(all.mutex);
  const int id = all.nextId++;
  all.listeners.emplace_back(id, std::move(listener));
  return id;
}

void ReadFailures::Unlisten(int id) {
  Registry& all = Shared();
  std::lock_guard lock(all.mutex);
  std::erase_if(all.listeners, [id](const auto& entry) { return entry.first == id; });
}

void ReadFailures::Report(std::string what, std::string error) {
  const Failure failure{std::move(what), std::move(error)};
  std::vector<Listener> listeners;
  {
    Registry& all = Shared();
    std::lock_guard lock(all.mutex);
    for (const auto& entry : all.listeners) listeners.push_back(entry.second);
    const bool known = std::any_of(all.failures.begin(), all.failures.end(),
                                   [&](const Failure& f) { return f.what == failure.what; });
    if (!known) all.failures.push_back(failure);
    // A fresh run starts knowing nothing of the last one's failures, as a restart would.
    if (!all.resetRegistered) {
      all.resetRegistered = true;
      RunState::OnReset([] {
        Registry& registry = Shared();
        std::lock_guard resetLock(registry.mutex);
        registry.failures.clear();
        registry.resetRegistered = false;
      });
    }
  }
  // Outside the lock, so that a listener may itself listen or stop listening.
  for (const auto& listener : listeners) listener(failure);
}

std::vector<ReadFailures::Failure> ReadFailures::All() {
  Registry& all = Shared();
  std::lock_guard lock(all.mutex);
  return all.failures;
}

std::size_t ReadFailures::Count() {
  Registry& all = Shared();
  std::lock_guard lock(all.mutex);
  return all.failures.size();
}

}  // namespace engine

#include "engine/platform/SaveFailures.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Listeners {
  std::mutex mutex;
  int nextId = 1;
  std::vector<std::pair<int, SaveFailures::Listener>> list;
};

Listeners& All() {
  static Listeners listeners;
  return listeners;
}

}  // namespace

int SaveFailures::Listen(Listener listener) {
  Listeners& all = All();
  std::lock_guard lock(all.mutex);
  const int id = all.nextId++;
  all.list.emplace_back(id, std::move(listener));
  return id;
}

void SaveFailures::Unlisten(int id) {
  Listeners& all = All();
  std::lock_guard lock(all.mutex);
  std::erase_if(all.list, [id](const auto& entry) { return entry.first == id; });
}

void SaveFailures::Report(std::string what, std::string error) {
  const Failure failure{std::move(what), std::move(error)};
  std::vector<Listener> listeners;
  {
    Listeners& all = All();
    std::lock_guard lock(all.mutex);
    for (const auto& entry : all.list) listeners.push_back(entry.second);
  }
  // Outside the lock, so that a listener may itself listen or stop listening.
  for (const auto& listener : listeners) listener(failure);
}

}  // namespace engine

#include "engine/platform/SaveFailures.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/RunState.h"

namespace engine {
namespace {

struct PendingSave {
  const void* owner;
  std::string what;
  std::function<bool()> retry;
};

struct Registry {
  std::mutex mutex;
  int nextId = 1;
  std::vector<std::pair<int, SaveFailures::Listener>> listeners;
  std::vector<PendingSave> pending;
  std::vector<std::string> unsaved;
  bool resetRegistered = false;
  bool retrying = false;
};

// Never destroyed: stores that are themselves statics settle their retries here while the
// program's statics are torn down.
Registry& All() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

int SaveFailures::Listen(Listener listener) {
  Registry& all = All();
  std::lock_guard lock(all.mutex);
  const int id = all.nextId++;
  all.listeners.emplace_back(id, std::move(listener));
  return id;
}

void SaveFailures::Unlisten(int id) {
  Registry& all = All();
  std::lock_guard lock(all.mutex);
  std::erase_if(all.listeners, [id](const auto& entry) { return entry.first == id; });
}

void SaveFailures::Report(std::string what, std::string error) {
  const Failure failure{std::move(what), std::move(error)};
  std::vector<Listener> listeners;
  {
    Registry& all = All();
    std::lock_guard lock(all.mutex);
    for (const auto& entry : all.listeners) listeners.push_back(entry.second);
    if (std::find(all.unsaved.begin(), all.unsaved.end(), failure.what) == all.unsaved.end()) {
      all.unsaved.push_back(failure.what);
    }
    // A fresh run starts knowing nothing of the last one's losses, as a restart would.
    if (!all.resetRegistered) {
      all.resetRegistered = true;
      RunState::OnReset([] {
        Registry& registry = All();
        std::lock_guard resetLock(registry.mutex);
        registry.unsaved.clear();
        registry.resetRegistered = false;
      });
    }
  }
  // Outside the lock, so that a listener may itself listen or stop listening.
  for (const auto& listener : listeners) listener(failure);
}

void SaveFailures::KeepPending(const void* owner, std::string what, std::function<bool()> retry) {
  Registry& all = All();
  std::lock_guard lock(all.mutex);
  auto it = std::find_if(all.pending.begin(), all.pending.end(), [owner](const auto& p) { return p.owner == owner; });
  if (it == all.pending.end()) {
    all.pending.push_back({owner, std::move(what), std::move(retry)});
  } else {
    it->what = std::move(what);
    it->retry = std::move(retry);
  }
}

void SaveFailures::Settle(const void* owner) {
  Registry& all = All();
  std::lock_guard lock(all.mutex);
  std::erase_if(all.pending, [owner](const auto& p) { return p.owner == owner; });
}

void SaveFailures::Saved(const std::string& what) {
  {
    Registry& all = All();
    std::lock_guard lock(all.mutex);
    std::erase(all.unsaved, what);
    if (all.retrying || all.pending.empty()) return;
  }
  RetryPending();
}

bool SaveFailures::RetryPending() {
  Registry& all = All();
  std::vector<const void*> owners;
  {
    std::lock_guard lock(all.mutex);
    // A retry's own successful write would otherwise start the round again inside itself.
    if (all.retrying) return all.pending.empty();
    all.retrying = true;
    for (const auto& p : all.pending) owners.push_back(p.owner);
  }
  struct EndRound {
    Registry& all;
    ~EndRound() {
      std::lock_guard lock(all.mutex);
      all.retrying = false;
    }
  };
  {
    const EndRound end{all};
    for (const void* owner : owners) {
      std::function<bool()> retry;
      {
        std::lock_guard lock(all.mutex);
        // An earlier retry may have settled this one, or its owner may be gone.
        auto it = std::find_if(all.pending.begin(), all.pending.end(), [owner](const auto& p) { return p.owner == owner; });
        if (it == all.pending.end()) continue;
        retry = it->retry;
      }
      if (retry()) Settle(owner);
    }
  }
  std::lock_guard lock(all.mutex);
  return all.pending.empty();
}

std::vector<std::string> SaveFailures::Unsaved() {
  Registry& all = All();
  std::lock_guard lock(all.mutex);
  return all.unsaved;
}

}  // namespace engine

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Saves that did not reach the disk: a store file or the stored preferences that could not be
// written. Each is logged where it failed and the game carries on, what was to be saved staying
// pending; a program that must not let a lost save pass in silence (the simulator) listens here.
// Listeners run on the thread of the failed save, inside the call.
//
// A writer whose save failed keeps it pending here with a way to try it again. Pending saves
// are tried again after the next save of anything that reaches the disk (a failure may have
// been a passing one: a disk that was full for a moment), and once more by RetryPending when
// the program ends normally. A save that is then written is settled; one that fails again is
// reported again.
class SaveFailures {
 public:
  struct Failure {
    std::string what;   // the file, as "ObjDataStore/QelInitKVS" or "prefs.json"
    std::string error;  // why it could not be written
  };
  using Listener = std::function<void(const Failure&)>;

  // Returns an id for Unlisten. Listeners stay across resets of the run.
  static int Listen(Listener listener);
  static void Unlisten(int id);

  // A write of `what` failed: listeners hear of it, and `what` counts as unsaved until a later
  // write of it reaches the disk.
  static void Report(std::string what, std::string error);

  // `owner`'s save of `what` failed; `retry` writes the owner's current contents again and says
  // whether they are on disk now. Replaces an earlier pending save of the same owner.
  static void KeepPending(const void* owner, std::string what, std::function<bool()> retry);
  // `owner` has nothing pending any more: it saved, or it is gone.
  static void Settle(const void* owner);
  // A write of `what` reached the disk: it is no longer unsaved, and the pending saves are tried
  // again (not while a retry round runs: a retry's own write must not start another).
  static void Saved(const std::string& what);
  // Tries every pending save once. True when none is left pending.
  static bool RetryPending();
  // The files whose last write in this run failed, in the order they first failed: what a
  // program ending now would lose.
  static std::vector<std::string> Unsaved();
};

}  // namespace engine

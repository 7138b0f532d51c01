#pragma once

#include <functional>
#include <string>

namespace engine {

// Saves that did not reach the disk: a store file or the stored preferences that could not be
// written. Each is logged where it failed and the game carries on, what was to be saved staying
// pending for the next save; a program that must not let a lost save pass in silence (the
// simulator) listens here. Listeners run on the thread of the failed save, inside the call.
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

  static void Report(std::string what, std::string error);
};

}  // namespace engine

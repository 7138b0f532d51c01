#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Data files that are there but could not be read in this run: an I/O error, no permission, a
// read that stopped short, a link where the file should be. Such a file is not damaged, so it
// is neither moved aside nor saved over: its reader starts from its defaults for this run only,
// and the next start may read it whole. The player must hear of it (the game logs it and shows
// a notice); a program that must not carry on without the data (the simulator) listens here.
// Listeners run on the thread of the read, inside the call.
class ReadFailures {
 public:
  struct Failure {
    std::string what;   // the file, as "ObjDataStore/QelInitKVS" or "prefs.json"
    std::string error;  // why it could not be read
  };
  using Listener = std::function<void(const Failure&)>;

  // Returns an id for Unlisten. Listeners stay across resets of the run.
  static int Listen(Listener listener);
  static void Unlisten(int id);

  // `what` could not be read; listeners hear of it. A file reported again is listed once.
  static void Report(std::string what, std::string error);
  // The files that could not be read in this run, in the order they first failed.
  static std::vector<Failure> All();
  // How many files All() holds; cheap enough to ask every frame.
  static std::size_t Count();
};

}  // namespace engine

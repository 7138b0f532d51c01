#include "engine/routine/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Validate.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const MissingReferenceError& e) {
    // A routine outlives what it reaches through handles; one that reaches an object that went
    // only ends here, with a line in the log, which a validating build does not let pass.
    if constexpr (validate::kOn) validate::Fail(std::string("a routine used a handle after its object went: ") + e.what());
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

detail::WaitAwaiter Wait::Seconds(double seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.until = Time::time() + seconds;
  return {std::move(w)};
}

detail::WaitAwaiter Wait::SecondsRealtime(double seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealSeconds;
  w.until = Time::unscaledTime() + seconds;
  return {std::move(w)};
}

detail::WaitAwaiter Wait::Frames(int frames) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Frames;
  w.frame = Time::frameCount() + (frames < 1 ? 1 : frames);
  return {std::move(w)};
}

detail::WaitAwaiter Wait::EndOfFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::EndOfFrame;
  return {std::move(w)};
}

detail::WaitAwaiter Wait::PhysicsStep() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::PhysicsStep;
  return {std::move(w)};
}

detail::WaitAwaiter Wait::Until(std::function<bool()> condition) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.condition = std::move(condition);
  return {std::move(w)};
}

}  // namespace engine

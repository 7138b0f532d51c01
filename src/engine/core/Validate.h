#pragma once

#include <optional>
#include <string>
#include <string_view>

// Checks of what the engine otherwise takes for granted from one frame to the next (the canvas
// trees' cached indices, the physics world's touching pairs, handles to objects that went). They
// cost a walk over what they check, so they run only in validating builds (the CMake option
// RIMEHOLT_VALIDATE, on in the clang sanitizer build); there a broken one stops the program at
// once, naming what it found, instead of letting the next frame work from it.
//
// A check is a function returning the first fault it finds, or none: tests call it in every
// build.

#ifndef RIMEHOLT_VALIDATE
#define RIMEHOLT_VALIDATE 0
#endif

namespace engine::validate {

inline constexpr bool kOn = RIMEHOLT_VALIDATE != 0;

// Writes "validate: <what>" to standard error and aborts.
[[noreturn]] void Fail(std::string_view what);

// In a validating build, fails with the fault the check found; otherwise does nothing (and the
// check is not run).
template <class Check>
void Expect(Check&& check) {
  if constexpr (kOn) {
    if (std::optional<std::string> fault = check()) Fail(*fault);
  }
}

}  // namespace engine::validate

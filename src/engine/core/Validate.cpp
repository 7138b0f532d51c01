#include "engine/core/Validate.h"

#include <cstdio>
#include <cstdlib>

namespace engine::validate {

void Fail(std::string_view what) {
  std::fprintf(stderr, "validate: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine::validate

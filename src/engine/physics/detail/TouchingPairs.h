#pragma once

// Private to the physics layer, without Bullet: the check of the touching pairs the world keeps
// from one step to the next.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::detail {

// The pairs are keyed by their colliders' serials, the lower one in the high half, and kept
// sorted without repeats (a step looks them up by binary search to tell a new touch from a
// lasting one); a collider that leaves takes its pairs with it. The first key that breaks this
// against the serials of the colliders registered now, or none.
std::optional<std::string> TouchingPairsFault(const std::vector<std::uint64_t>& touching,
                                              std::vector<std::uint32_t> liveSerials);

}  // namespace engine::detail

#include "engine/physics/detail/TouchingPairs.h"

#include <algorithm>

#include "engine/core/Validate.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

namespace {

// Appended piece by piece: GCC 12's optimiser takes `"(" + std::to_string(...)` for a copy that
// may overlap itself and warns (-Wrestrict) in the Release and cross builds.
std::string PairName(std::uint64_t key) {
  std::string name = "(";
  name += std::to_string(key >> 32);
  name += ", ";
  name += std::to_string(key & 0xffffffffu);
  name += ')';
  return name;
}

}  // namespace

std::optional<std::string> TouchingPairsFault(const std::vector<std::uint64_t>& touching,
                                              std::vector<std::uint32_t> liveSerials) {
  std::sort(liveSerials.begin(), liveSerials.end());
  auto live = [&](std::uint32_t serial) { return std::binary_search(liveSerials.begin(), liveSerials.end(), serial); };
  for (std::size_t i = 0; i < touching.size(); ++i) {
    const std::uint64_t key = touching[i];
    const auto a = static_cast<std::uint32_t>(key >> 32), b = static_cast<std::uint32_t>(key);
    if (i > 0 && touching[i - 1] >= key) {
      return "touching pair " + PairName(key) + " is out of order after " + PairName(touching[i - 1]);
    }
    if (a >= b) return "touching pair " + PairName(key) + " does not have the lower serial first";
    if (!live(a) || !live(b)) return "touching pair " + PairName(key) + " names a collider that has left the world";
  }
  return std::nullopt;
}

void WorldImpl::ValidatePairs() const {
  validate::Expect([this] {
    std::vector<std::uint32_t> serials;
    serials.reserve(colliders_.size());
    for (const auto& c : colliders_) serials.push_back(c->serial);
    return TouchingPairsFault(touching_, std::move(serials));
  });
}

}  // namespace engine::detail

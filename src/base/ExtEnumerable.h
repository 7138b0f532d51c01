#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace QelBase {

// Helpers over sequences. Every random draw goes through engine::Random so that a seeded run
// replays the same picks.
class ExtEnumerable {
 public:
  // The elements in a random order: one key in [0, 1] is drawn per element and the elements
  // are sorted by it (elements with equal keys keep their order). Each call draws new keys.
  template <std::ranges::input_range Seq>
  static std::vector<std::ranges::range_value_t<Seq>> Shuffle(const Seq& sequence) {
    using T = std::ranges::range_value_t<Seq>;
    std::vector<std::pair<float, T>> keyed;
    for (const auto& element : sequence) keyed.emplace_back(engine::Random::value(), element);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> result;
    result.reserve(keyed.size());
    for (auto& [key, element] : keyed) result.push_back(std::move(element));
    return result;
  }

  // The element at a uniform random index. An empty sequence has none to give: throws
  // std::out_of_range.
  template <std::ranges::forward_range Seq>
  static std::ranges::range_value_t<Seq> Sample(const Seq& sequence) {
    auto picked = SampleOrDefault(sequence);
    if (!picked) throw std::out_of_range("Sample of an empty sequence");
    return std::move(*picked);
  }

  // As Sample, but no value for an empty sequence.
  template <std::ranges::forward_range Seq>
  static std::optional<std::ranges::range_value_t<Seq>> SampleOrDefault(const Seq& sequence) {
    const auto count = static_cast<int>(Count(sequence));
    if (count <= 0) return std::nullopt;
    auto it = std::ranges::begin(sequence);
    const int index = engine::Random::Range(0, count);
    if constexpr (std::random_access_iterator<decltype(it)>) {
      it += index;
    } else {
      for (int i = 0; i < index; ++i) ++it;
    }
    return *it;
  }

  // The number of elements, by size() where the sequence has one. Spelled out rather than
  // std::ranges::distance, which not every C++ library we build with has yet.
  template <std::ranges::forward_range Seq>
  static std::ptrdiff_t Count(const Seq& sequence) {
    if constexpr (std::ranges::sized_range<const Seq>) {
      return static_cast<std::ptrdiff_t>(std::ranges::size(sequence));
    } else {
      std::ptrdiff_t count = 0;
      for (auto it = std::ranges::begin(sequence); it != std::ranges::end(sequence); ++it) ++count;
      return count;
    }
  }

  // A weighted random index: the chance of index i is rates[i] over the sum of the positive
  // rates. Rates at or below zero are never picked; -1 when no rate is positive.
  static int GetRandomIndex(const std::vector<float>& rates);
  static int GetRandomIndex(const std::vector<int>& rates);

  // False, with an error logged, when any rate is negative.
  static bool IsValidRates(const std::vector<float>& rates);
  static bool IsValidRates(const std::vector<int>& rates);

  // The label of the range holding `param`, for ascending upper bounds: bounds [10, 20] give
  // "0~10", "10~20" and "20~" for floats, "0~10", "11~20" and "21~" for integers.
  static std::string GetGroupName(const std::vector<float>& groups, float param);
  static std::string GetGroupName(const std::vector<int>& groups, int param);

  // Bounds must be non-negative, distinct and strictly ascending; each fault has its own error.
  static bool IsValidGroups(const std::vector<float>& groups);

  // The objects that still exist; absent and destroyed ones are dropped.
  template <class T>
  static std::vector<engine::Ref<T>> AliveObjects(const std::vector<engine::Ref<T>>& objects) {
    std::vector<engine::Ref<T>> result;
    for (const auto& object : objects) {
      if (object) result.push_back(object);
    }
    return result;
  }

  // The components that still exist and whose scene object still exists.
  template <class T>
  static std::vector<engine::Ref<T>> Alives(const std::vector<engine::Ref<T>>& components) {
    std::vector<engine::Ref<T>> result;
    for (const auto& component : components) {
      if (component && component->gameObject().IsAlive()) result.push_back(component);
    }
    return result;
  }
};

}  // namespace QelBase

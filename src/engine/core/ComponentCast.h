#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
namespace detail {

// What dynamic_cast<T*> answers for the components of each class, learned from the first cast of
// one of them. The answer is the same for every object of one most-derived class (null, or the
// same offset to the T inside it), so later casts are a table look-up instead of a walk through
// the class hierarchy with a name comparison at every step. The table is keyed by the class's
// type_info as typeid gives it at the time of the cast, so an object under construction or
// destruction (whose dynamic type is then one of its bases) is answered as that class.
class CastMemo {
 public:
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;  // the class is no T

  // The offset of T in objects of `type`, kNotA, or false when not known yet.
  bool Find(const std::type_info* type, std::ptrdiff_t& offset) const {
    if (slots_.empty()) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.type == type) {
        offset = slot.offset;
        return true;
      }
      if (!slot.type) return false;
    }
  }

  void Keep(const std::type_info* type, std::ptrdiff_t offset) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    Place(type, offset);
    ++used_;
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };

  static std::size_t Hash(const std::type_info* type) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 40);
  }
  void Place(const std::type_info* type, std::ptrdiff_t offset) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(type) & mask;
    while (slots_[i].type) i = (i + 1) & mask;
    slots_[i] = {type, offset};
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
    for (const Slot& slot : old) {
      if (slot.type) Place(slot.type, slot.offset);
    }
  }

  std::vector<Slot> slots_;  // open addressing, a power of two long, at most half full
  std::size_t used_ = 0;
};

}  // namespace detail

// dynamic_cast<T*>(component), remembered per class (see CastMemo).
template <class T>
T* ComponentCast(Component* component) {
  if (!component) return nullptr;
  thread_local detail::CastMemo memo;
  const std::type_info* type = &typeid(*component);
  std::ptrdiff_t offset;
  if (!memo.Find(type, offset)) {
    T* cast = dynamic_cast<T*>(component);
    offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : detail::CastMemo::kNotA;
    memo.Keep(type, offset);
    return cast;
  }
  return offset == detail::CastMemo::kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
}

}  // namespace engine

#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/ParseNumber.h"

namespace QelBase::DataStore {

using Json = nlohmann::ordered_json;

// A record could not be read: the text is not JSON, or a member has the wrong kind of value.
class RecordJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One serialised field: its member name in the JSON object and the data member it maps to.
template <class Owner, class Member>
struct FieldDef {
  using owner_type = Owner;
  using member_type = Member;
  const char* name;
  Member Owner::*member;
};

template <class Owner, class Member>
constexpr FieldDef<Owner, Member> Field(const char* name, Member Owner::*member) {
  return {name, member};
}

// A record lists its serialised fields, in the order they are written, in a static member
//
//   static constexpr auto SerializedFields() {
//     return std::tuple{Field("playCount", &ScoreDataUnit::playCount), ...};
//   }
//
// or, for a type that cannot be changed, in a specialisation of RecordFields with the same
// function under the name Get. Optional hooks, public: void OnBeforeSerialize() runs before the
// fields are written, void OnAfterDeserialize() after they were read.
template <class T>
struct RecordFields;

// Records returned by value (a default one when absent) rather than as "no value": the
// structure-like records such as colours. Specialise, or give the record
// `static constexpr bool RecordIsValueType = true;`.
template <class T>
struct IsValueRecord : std::bool_constant<requires { requires T::RecordIsValueType; }> {};

template <>
struct RecordFields<engine::Color> {
  static constexpr auto Get() {
    using engine::Color;
    return std::tuple{Field("r", &Color::r), Field("g", &Color::g), Field("b", &Color::b), Field("a", &Color::a)};
  }
};
template <>
struct IsValueRecord<engine::Color> : std::true_type {};

// The "type's default" of a value record where it differs from a default-constructed one: an
// absent colour is four zeros, not the engine's opaque black.
template <class T>
T ValueRecordDefault() {
  return T{};
}
template <>
inline engine::Color ValueRecordDefault<engine::Color>() {
  return engine::Color(0, 0, 0, 0);
}

namespace detail {

template <class T>
concept MemberFieldList = requires { T::SerializedFields(); };
template <class T>
concept ExternalFieldList = requires { RecordFields<T>::Get(); };

// Types whose JSON form is produced by the object itself (a polymorphic record base).
// A type with its own field list is written through that list even when it also has these.
template <class T>
concept SelfSerializing = requires(T& t, const Json& json) {
  { t.ToRecordJson() } -> std::same_as<Json>;
  t.FromRecordJson(json);
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

}  // namespace detail

template <class T>
concept SerializableRecord = detail::MemberFieldList<T> || detail::ExternalFieldList<T>;

template <class T>
concept HasBeforeSerialize = requires(T& t) { t.OnBeforeSerialize(); };
template <class T>
concept HasAfterDeserialize = requires(T& t) { t.OnAfterDeserialize(); };

// Anything the serialiser can write as a JSON object.
template <class T>
concept JsonRecord = SerializableRecord<T> || detail::SelfSerializing<T>;

template <SerializableRecord T>
constexpr auto FieldsOf() {
  if constexpr (detail::MemberFieldList<T>) {
    return T::SerializedFields();
  } else {
    return RecordFields<T>::Get();
  }
}

// The record serialiser: a record is a compact JSON object of its serialised fields in
// declaration order; integers in decimal, booleans as true/false, texts as strings, lists as
// arrays, nested records as objects. Floats are written in the shortest form that reads back
// as the same value (non-finite ones as the strings "NaN", "Infinity", "-Infinity").
// Reading into an existing record replaces the fields present in the text and keeps the others;
// it is all or nothing: when any member cannot be read the record is left as it was.
namespace RecordJson {

template <class T>
Json ToJson(T& record);
template <class T>
void FromJson(const Json& json, T& record);

}  // namespace RecordJson

namespace detail {

inline Json WriteFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // The shortest decimal that reads back as this float, carried as the double it spells so that
  // the JSON shows "0.1" rather than the float's exact binary value. Should that double not
  // round back to the same float, the float's exact value is written instead.
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  double spelled = 0;
  engine::FromChars(buffer, end, spelled);
  return static_cast<float>(spelled) == value ? Json(spelled) : Json(static_cast<double>(value));
}

inline Json WriteDouble(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return Json(value);
}

[[noreturn]] inline void Mismatch(std::string_view member, std::string_view expected) {
  throw RecordJsonError("member \"" + std::string(member) + "\": expected " + std::string(expected));
}

inline double ReadNumber(const Json& json, std::string_view member) {
  if (json.is_number()) return json.get<double>();
  if (json.is_string()) {
    const auto& text = json.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  }
  Mismatch(member, "a number");
}

template <class I>
I ReadInteger(const Json& json, std::string_view member) {
  if (json.is_number_unsigned()) {
    auto value = json.get<std::uint64_t>();
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(value);
  } else if (json.is_number_integer()) {
    auto value = json.get<std::int64_t>();
    if constexpr (std::is_signed_v<I>) {
      if (value >= std::numeric_limits<I>::min() && value <= std::numeric_limits<I>::max()) {
        return static_cast<I>(value);
      }
    } else if (value >= 0 && static_cast<std::uint64_t>(value) <= std::numeric_limits<I>::max()) {
      return static_cast<I>(value);
    }
  } else {
    Mismatch(member, "an integer");
  }
  Mismatch(member, "an integer in range");
}

template <class V>
Json WriteValue(V& value) {
  using T = std::remove_const_t<V>;
  if constexpr (std::is_same_v<T, bool>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return WriteFloat(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return WriteDouble(value);
  } else if constexpr (std::is_integral_v<T>) {
    return Json(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (IsOptional<T>::value) {
    return value ? WriteValue(*value) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    static_assert(!std::is_same_v<T, std::vector<bool>>, "use std::vector<char> or a record for a list of flags");
    Json array = Json::array();
    for (auto& element : value) array.push_back(WriteValue(element));
    return array;
  } else if constexpr (JsonRecord<T>) {
    return RecordJson::ToJson(value);
  } else {
    static_assert(sizeof(T) == 0, "this field type has no JSON form");
  }
}

template <class T>
void ReadValue(const Json& json, T& out, std::string_view member) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) Mismatch(member, "true or false");
    out = json.get<bool>();
  } else if constexpr (std::is_same_v<T, float>) {
    double value = ReadNumber(json, member);
    // From this magnitude on a double rounds to infinity as a float.
    if (std::isfinite(value) && std::fabs(value) >= 0x1.ffffffp127) {
      Mismatch(member, "a number in the range of a float");
    }
    out = static_cast<float>(value);
  } else if constexpr (std::is_same_v<T, double>) {
    out = ReadNumber(json, member);
  } else if constexpr (std::is_integral_v<T>) {
    out = ReadInteger<T>(json, member);
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(json, member));
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) Mismatch(member, "a text");
    out = json.get<std::string>();
  } else if constexpr (IsOptional<T>::value) {
    if (json.is_null()) {
      out.reset();
    } else {
      typename T::value_type value{};
      ReadValue(json, value, member);
      out = std::move(value);
    }
  } else if constexpr (IsVector<T>::value) {
    if (!json.is_array()) Mismatch(member, "an array");
    T list;
    list.reserve(json.size());
    for (const auto& element : json) {
      typename T::value_type value{};
      ReadValue(element, value, member);
      list.push_back(std::move(value));
    }
    out = std::move(list);
  } else if constexpr (JsonRecord<T>) {
    if (!json.is_object()) Mismatch(member, "an object");
    RecordJson::FromJson(json, out);
  } else {
    static_assert(sizeof(T) == 0, "this field type has no JSON form");
  }
}

}  // namespace detail

namespace RecordJson {

// The record as a JSON object. The before-write hook runs on the record itself; a const record
// with a hook is copied first so that the hook has something to change.
template <class T>
Json ToJson(T& record) {
  using R = std::remove_const_t<T>;
  if constexpr (HasBeforeSerialize<R> && std::is_const_v<T>) {
    R copy(record);
    return ToJson(copy);
  } else if constexpr (detail::SelfSerializing<R> && !SerializableRecord<R>) {
    static_assert(!std::is_const_v<T>, "a self-writing record is written from a non-const reference");
    return record.ToRecordJson();
  } else {
    if constexpr (HasBeforeSerialize<R>) record.OnBeforeSerialize();
    Json object = Json::object();
    std::apply([&](const auto&... field) { ((object[field.name] = detail::WriteValue(record.*(field.member))), ...); },
               FieldsOf<R>());
    return object;
  }
}

template <class T>
void FromJson(const Json& json, T& record) {
  static_assert(!std::is_const_v<T>);
  if constexpr (detail::SelfSerializing<T> && !SerializableRecord<T>) {
    record.FromRecordJson(json);
  } else {
    if (!json.is_object()) throw RecordJsonError("expected a JSON object");
    const auto fields = FieldsOf<T>();
    // Every member present is read into a scratch value first; the record changes only when
    // all of them were read.
    auto scratch = std::apply(
        [&](const auto&... field) {
          auto readOne = [&](const auto& f) {
            using M = typename std::remove_cvref_t<decltype(f)>::member_type;
            std::optional<M> value;
            auto it = json.find(f.name);
            if (it != json.end()) {
              // A nested record keeps the members its text leaves out, like the outer one.
              if constexpr (JsonRecord<M>) {
                value.emplace(record.*(f.member));
              } else {
                value.emplace();
              }
              detail::ReadValue(*it, *value, f.name);
            }
            return value;
          };
          return std::tuple{readOne(field)...};
        },
        fields);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((std::get<I>(scratch) ? void(record.*(std::get<I>(fields).member) = std::move(*std::get<I>(scratch)))
                             : void()),
       ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(scratch)>>{});
    if constexpr (HasAfterDeserialize<T>) record.OnAfterDeserialize();
  }
}

// Compact text: no white space, no line break. Invalid UTF-8 in a text is replaced rather than
// making the save fail.
template <class T>
std::string Write(T& record) {
  return ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

inline Json Parse(std::string_view text) {
  // The parser takes a NUL byte for the end of its input, which would accept a record with
  // anything after it; no JSON text holds one.
  if (text.find('\0') != std::string_view::npos) throw RecordJsonError("a NUL byte in the text");
  try {
    Json json = Json::parse(text);
    if (!json.is_object()) throw RecordJsonError("expected a JSON object");
    return json;
  } catch (const Json::exception& e) {
    throw RecordJsonError(e.what());
  }
}

// Reads `text` into `record` (members present replaced, the rest kept). Throws RecordJsonError.
template <class T>
void Read(std::string_view text, T& record) {
  FromJson(Parse(text), record);
}

// A new record, starting from the type's default and then read from `text`. Throws
// RecordJsonError. A value record starts from its own default (a colour from four zeros), so a
// member the text leaves out reads as zero, as it does when the key is absent.
template <class T>
T ReadNew(std::string_view text) {
  T record = ValueRecordDefault<T>();
  Read(text, record);
  return record;
}

}  // namespace RecordJson

}  // namespace QelBase::DataStore

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/datastore/IKVDataWarehouse.h"
#include "base/datastore/ObjDataStore.h"
#include "base/datastore/RecordJson.h"
#include "base/datastore/ValueText.h"
#include "engine/core/Log.h"

namespace QelBase::DataStore {

class KVDataWarehouse;

namespace detail {

template <class T>
constexpr bool IsInt32 = std::is_same_v<T, std::int32_t>;
template <class T>
constexpr bool IsInt64 = std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8;
// Primitive types with a text form but no read-back (bytes, shorts, characters, ...).
template <class T>
constexpr bool IsOtherPrimitive = std::is_arithmetic_v<T> && !IsInt32<T> && !IsInt64<T> &&
                                  !std::is_same_v<T, float> && !std::is_same_v<T, double> && !std::is_same_v<T, bool>;

template <class T>
const char* PrimitiveTypeName() {
  if constexpr (std::is_same_v<T, char>) return "char";
  else if constexpr (std::is_same_v<T, signed char>) return "signed char";
  else if constexpr (std::is_same_v<T, unsigned char>) return "unsigned char";
  else if constexpr (std::is_same_v<T, short>) return "short";
  else if constexpr (std::is_same_v<T, unsigned short>) return "unsigned short";
  else if constexpr (std::is_same_v<T, unsigned int>) return "unsigned int";
  else if constexpr (std::is_same_v<T, unsigned long>) return "unsigned long";
  else if constexpr (std::is_same_v<T, unsigned long long>) return "unsigned long long";
  else if constexpr (std::is_same_v<T, long double>) return "long double";
  else return "character";
}

}  // namespace detail

// What Get<T> returns: the value itself for numbers, booleans and value records (a default one
// when the key is absent), "no value" for texts and other records.
template <class T>
using KVValue = std::conditional_t<std::is_arithmetic_v<T> || IsValueRecord<T>::value, T, std::optional<T>>;

template <class T>
KVValue<T> DefaultOf() {
  if constexpr (IsValueRecord<T>::value) {
    return ValueRecordDefault<T>();
  } else {
    return KVValue<T>{};
  }
}

// A named map of text keys to text values, kept as one file of an object store under its name.
// Typed reads and writes convert numbers, booleans, texts and records to and from the value
// texts. With AutoSave (every store the warehouse makes) each change is written at once.
class KVDataStore {
 public:
  KVDataStore();
  KVDataStore(std::string name, std::shared_ptr<ObjDataStore> storage);
  KVDataStore(const KVDataStore&) = delete;
  KVDataStore& operator=(const KVDataStore&) = delete;
  ~KVDataStore();

  // The store of that name from the shared warehouse: Repo()->Get(name).
  static std::shared_ptr<KVDataStore> Get(const std::string& name);
  // The shared warehouse over ObjDataStore::Default(), made on first use.
  static std::shared_ptr<IKVDataWarehouse> Repo();

  bool AutoSave() const { return autoSave; }
  void SetAutoSave(bool value) { autoSave = value; }
  const std::string& Name() const { return key; }
  bool IsDirty() const { return isDirty; }

  // The default when the key is absent or its text is not of that type; never logs.
  int GetInt(std::string_view itemKey, int defaultValue) const;
  float GetFloat(std::string_view itemKey, float defaultValue) const;
  bool GetBool(std::string_view itemKey, bool defaultValue) const;
  std::string GetString(std::string_view itemKey, std::string defaultValue) const;

  // The type's default when the key is absent; a text that does not read as T is logged as an
  // error and gives the default too.
  template <class T>
  KVValue<T> Get(std::string_view itemKey) const;

  // Stores the value's text (replacing an earlier one), marks the store dirty and, with
  // AutoSave, saves.
  template <class T>
  void Set(const std::string& itemKey, const T& value) {
    SetText(itemKey, ToText(value));
  }
  void Set(const std::string& itemKey, const char* value);
  void Set(const std::string& itemKey, std::string_view value) { SetText(itemKey, std::string(value)); }

  // Runs `action` with auto-saving suspended, then saves once.
  void SetMultiKeysScope(const std::function<void()>& action);

  // The current keys, in order.
  std::vector<std::string> Keys() const;
  bool HasKey(std::string_view itemKey) const { return keyValues.contains(itemKey); }
  bool Remove(const std::string& itemKey);

  // Writes the store if it is dirty. False when the write failed: the store stays dirty and
  // its save pending (engine::SaveFailures), so that its own next save, the next save of
  // anything that reaches the disk, or the program's end writes it again.
  bool Save();
  void Load();
  void RemoveAll();

  // Record serialiser hooks: "keys"/"values" are rebuilt from the live map before a write and
  // read back into it after a read.
  void OnBeforeSerialize();
  void OnAfterDeserialize();

  static constexpr auto SerializedFields() {
    return std::tuple{Field("keys", &KVDataStore::keys), Field("values", &KVDataStore::values)};
  }

  template <class T>
  static std::string ToText(const T& value);

 private:
  void SetText(const std::string& itemKey, std::string text);
  const std::string* Find(std::string_view itemKey) const {
    auto it = keyValues.find(itemKey);
    return it == keyValues.end() ? nullptr : &it->second;
  }

  bool autoSave;
  std::vector<std::string> keys;
  std::vector<std::string> values;
  std::map<std::string, std::string, std::less<>> keyValues;
  bool isDirty = false;
  int multiKeyScopes = 0;
  std::string key;
  std::shared_ptr<ObjDataStore> storage;

  inline static std::shared_ptr<KVDataWarehouse> repository;
};

template <class T>
std::string KVDataStore::ToText(const T& value) {
  if constexpr (detail::IsInt32<T> || detail::IsInt64<T>) {
    return ValueText::FormatInt(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return ValueText::FormatFloat(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return ValueText::FormatDouble(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return ValueText::FormatBool(value);
  } else if constexpr (std::is_same_v<T, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_same_v<T, long double>) {
    return ValueText::FormatDouble(static_cast<double>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (JsonRecord<T>) {
    return RecordJson::Write(value);
  } else {
    static_assert(sizeof(T) == 0, "no value text for this type");
  }
}

template <class T>
KVValue<T> KVDataStore::Get(std::string_view itemKey) const {
  const std::string* text = Find(itemKey);
  if (!text) return DefaultOf<T>();
  if constexpr (detail::IsOtherPrimitive<T>) {
    engine::Log::Error(std::string("not supported prim type:") + detail::PrimitiveTypeName<T>());
    return T{};
  } else if constexpr (std::is_arithmetic_v<T>) {
    std::optional<T> parsed;
    const char* typeName;
    if constexpr (detail::IsInt32<T>) {
      parsed = ValueText::ParseInt32(*text);
      typeName = "32-bit integer";
    } else if constexpr (detail::IsInt64<T>) {
      parsed = ValueText::ParseInt64(*text);
      typeName = "64-bit integer";
    } else if constexpr (std::is_same_v<T, float>) {
      parsed = ValueText::ParseFloat(*text);
      typeName = "32-bit float";
    } else if constexpr (std::is_same_v<T, double>) {
      parsed = ValueText::ParseDouble(*text);
      typeName = "64-bit float";
    } else {
      parsed = ValueText::ParseBool(*text);
      typeName = "boolean";
    }
    if (parsed) return *parsed;
    engine::Log::Error(ValueText::ParseFailure(*text, typeName));
    return T{};
  } else if constexpr (std::is_same_v<T, std::string>) {
    return *text;
  } else if constexpr (JsonRecord<T>) {
    try {
      return RecordJson::ReadNew<T>(*text);
    } catch (const RecordJsonError& e) {
      engine::Log::Error(e.what());
      return DefaultOf<T>();
    }
  } else {
    static_assert(sizeof(T) == 0, "no value text for this type");
  }
}

}  // namespace QelBase::DataStore

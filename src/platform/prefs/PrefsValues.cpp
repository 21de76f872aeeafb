/*
 * Holds a store's values by key and turns them into JSON text and back. The getters answer only
 * for the type that is held, and Set may change a key's type. FromJson refuses text that is not
 * one JSON object, but drops single values it cannot hold and lists them for the caller.
 */
#include "platform/prefs/PrefsValues.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace bs {
namespace {

using Json = nlohmann::json;

constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Asked only about values that are neither strings nor integers, so those two kinds have no name
// here.
const char* KindName(const Json& value) {
  if (value.is_number_float()) return "a fraction";
  if (value.is_boolean()) return "a boolean";
  if (value.is_null()) return "null";
  if (value.is_array()) return "a list";
  if (value.is_object()) return "an object";
  return "of an unknown kind";
}

// A 32-bit integer, or nullopt for numbers outside that range.
std::optional<std::int32_t> AsInt32(const Json& value) {
  // The parser stores non-negative integers as unsigned, and they are compared that way: read as
  // signed, 18446744073709551615 would turn into -1 and pass. 2147483647 is taken, 2147483648 is
  // not.
  if (value.is_number_unsigned()) {
    auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(kIntMax)) return std::nullopt;
    return static_cast<std::int32_t>(n);
  }
  // Negative numbers from the parser come here: -2147483648 is taken, -2147483649 is not.
  auto n = value.get<std::int64_t>();
  if (n < kIntMin || n > kIntMax) return std::nullopt;
  return static_cast<std::int32_t>(n);
}

}  // namespace

bool PrefsValues::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<std::int32_t> PrefsValues::Int(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // get_if gives a null pointer for the other type, so a mismatch reads like an absent key.
  if (const auto* n = std::get_if<std::int32_t>(&it->second)) return *n;
  return std::nullopt;
}

std::optional<std::string> PrefsValues::String(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

// Looks the key up as a view first, so a string is built only for a new entry.
void PrefsValues::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

void PrefsValues::MergeFrom(const PrefsValues& newer) {
  for (const auto& [key, value] : newer.values_) Set(key, value);
}

std::string PrefsValues::ToJson() const {
  // A default Json is null, and an empty store would then be written as "null", which FromJson
  // refuses; this way it is "{}".
  Json json = Json::object();
  // Not a structured binding: clang 14 cannot capture one in a lambda.
  for (const auto& entry : values_) {
    const std::string& key = entry.first;
    std::visit([&json, &key](const auto& v) { json[key] = v; }, entry.second);
  }
  // A stray invalid UTF-8 byte in a key or value must not stop a save.
  return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<PrefsValues> PrefsValues::FromJson(std::string_view text, std::string& error,
                                                 std::vector<std::string>& unusable) {
  Json json;
  // parse_error derives from Json::exception, so its handler has to stand first to be reached.
  try {
    json = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // The parser's own message quotes the text; the byte offset is enough.
    error = "not valid JSON (byte " + std::to_string(e.byte) + ")";
    return std::nullopt;
  } catch (const Json::exception&) {
    // Such as 1e400 or an integer of 400 digits: a damaged store like any other.
    error = "not valid JSON (a number out of range)";
    return std::nullopt;
  }
  if (!json.is_object()) {
    error = "not a JSON object of keys and values";
    return std::nullopt;
  }
  PrefsValues result;
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      result.values_.emplace(key, value.get<std::string>());
    } else if (value.is_number_integer()) {
      if (auto n = AsInt32(value))
        result.values_.emplace(key, *n);
      else
        unusable.push_back("the value of \"" + key + "\" is outside the 32-bit integer range");
    } else {
      // Judged by how the number is written: 1.0 is a fraction here, and so is an integer too long
      // for 64 bits, which the parser keeps as a floating-point number.
      unusable.push_back(std::string("the value of \"") + key + "\" is " + KindName(value) +
                         ", not an integer or a string");
    }
  }
  // Succeeds even if every value was dropped; `unusable` is then the only sign of it.
  return result;
}

}  // namespace bs

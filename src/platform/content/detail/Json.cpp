/*
 * Reads JSON text and converts its values under strict rules, so that a bad file ends in a
 * diagnostic or an empty optional and not in an exception or a silently changed number. Text
 * passes an emptiness check, then a depth check, and only then reaches the parser. The number
 * helpers refuse what does not fit the target type, and ConvertArg builds on them for method
 * arguments. The remaining helpers word values and locations for messages.
 */
#include "platform/content/detail/Json.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "platform/content/FileSnapshot.h"
#include "platform/core/AssetReader.h"

namespace bs::content::detail {
namespace {

// Counted before parsing so that no later walk over the value can recurse too deep.
int NestingDepth(std::string_view text) {
  // Brackets inside strings don't count, and an escaped quote does not end a string. For [[1],
  // {"a": [2]}] the result is 3. Stray closing brackets can take depth below zero; the parser
  // refuses such text later.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
      continue;
    }
    if (ch == '"')
      inString = true;
    else if (ch == '[' || ch == '{')
      deepest = std::max(deepest, ++depth);
    else if (ch == ']' || ch == '}')
      --depth;
  }
  return deepest;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, const std::string& file, Diagnostics& diagnostics) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    diagnostics.Error(file, "", "the file is empty");
    return std::nullopt;
  }
  if (NestingDepth(text) > kMaxJsonDepth) {
    diagnostics.Error(file, "", "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // The first "] " ends the library's own error tag, so the text after it starts with the line
    // and column.
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 1: ..." -> keep the useful part
    if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
    diagnostics.Error(file, "", "not valid JSON: " + what);
  }
  return std::nullopt;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, const std::string& file,
                                        Diagnostics& diagnostics) {
  // A kept copy wins over the disk, so one load sees the same text each time it asks for the file.
  if (const std::string* kept = FileSnapshot::Find(path)) return *kept;
  std::string error;
  auto text = AssetReader::Read(path, error, kMaxFileBytes);
  if (!text) diagnostics.Error(file, "", error);
  return text;
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& path, const std::string& file, Diagnostics& diagnostics) {
  auto text = ReadTextFile(path, file, diagnostics);
  if (!text) return std::nullopt;
  return ParseJson(*text, file, diagnostics);
}

std::string KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    default:
      return "an unknown value";
  }
}

std::string Show(const Json& value) {
  std::string text = value.dump();
  // 37 bytes plus three dots make 40, so a cut text is never longer than the limit for an uncut
  // one.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

std::string Child(const std::string& location, std::string_view key) { return location + "/" + std::string(key); }
std::string Child(const std::string& location, std::size_t index) { return location + "/" + std::to_string(index); }

// Accepts whole numbers in the int range, however they are written: 3 and 3.0 both give 3, while
// 3.5 and 2147483648 give nullopt.
std::optional<int> AsInt(const Json& value) {
  if (value.is_number_integer()) {
    // The parser stores non-negative integers as unsigned. They are compared as such, since a
    // value above the int64 range would turn negative if read as signed.
    if (value.is_number_unsigned()) {
      auto v = value.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(v);
    }
    auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_float()) {
    // Tiled and other writers may put 3.0 for an integer.
    double d = value.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

std::optional<float> AsFloat(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  double d = value.get<double>();
  // Checked before the cast, because converting a double outside the float range is undefined.
  // 1e39 is refused; 0.1 is merely rounded.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Float:
      return "a float";
    case ArgKind::Bool:
      return "a bool";
    case ArgKind::String:
      return "a string";
  }
  return "?";
}

// Applies the same number rules as fields do: 3.0 suits an Int method, 3 suits a Float one, but
// true is no number and "3" stays a string. A missing argument arrives as null and suits None
// alone.
std::optional<MethodArg> ConvertArg(const Json& arg, ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      if (arg.is_null()) return MethodArg{};
      break;
    case ArgKind::Int:
      if (auto i = AsInt(arg)) return MethodArg{*i};
      break;
    case ArgKind::Float:
      if (auto f = AsFloat(arg)) return MethodArg{*f};
      break;
    case ArgKind::Bool:
      if (arg.is_boolean()) return MethodArg{arg.get<bool>()};
      break;
    case ArgKind::String:
      if (arg.is_string()) return MethodArg{arg.get<std::string>()};
      break;
  }
  return std::nullopt;
}

}  // namespace bs::content::detail

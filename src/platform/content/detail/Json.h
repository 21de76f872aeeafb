#pragma once

// Internal to the content module: the only headers that see nlohmann/json.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/Diagnostics.h"
#include "platform/core/Reflection.h"

namespace bs::content::detail {

using Json = nlohmann::json;

constexpr std::size_t kMaxFileBytes = 32u << 20;  // no content file is anywhere near this
constexpr int kMaxJsonDepth = 100;                // nesting of arrays and objects

// Parses text, refusing what is empty, too deep or not JSON; the problem goes
// to `diagnostics` under `file`.
std::optional<Json> ParseJson(std::string_view text, const std::string& file, Diagnostics& diagnostics);
// Reads and parses a file.
std::optional<Json> ReadJsonFile(const std::filesystem::path& path, const std::string& file, Diagnostics& diagnostics);
// Reads a whole file within the size limit; nullopt with a problem otherwise.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, const std::string& file,
                                        Diagnostics& diagnostics);

// "a string", "an array", ... for messages.
std::string KindOf(const Json& value);
// A short rendering of a value for messages.
std::string Show(const Json& value);

// Location paths in messages: "/objects/2/components/0".
std::string Child(const std::string& location, std::string_view key);
std::string Child(const std::string& location, std::size_t index);

// A number that fits the type, or nullopt.
std::optional<int> AsInt(const Json& value);
std::optional<float> AsFloat(const Json& value);

// A data argument as a method that takes `kind` receives it; nullopt when it
// does not fit.
std::optional<MethodArg> ConvertArg(const Json& arg, ArgKind kind);
// "no argument", "an int", ... for messages.
const char* ArgKindName(ArgKind kind);

}  // namespace bs::content::detail

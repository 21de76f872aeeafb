/*
 * Turns the text of a server reply into a complete record or nothing. Each known key is checked
 * before it is stored, and the first bad one abandons the record, so callers get no half-filled
 * reply.
 */
#include "startup/VersionResponse.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace KX {

std::optional<VersionResponse> VersionResponse::FromJson(std::string_view text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  VersionResponse reply;
  if (auto it = json.find("server_version"); it != json.end()) {
    if (!it->is_number_integer()) return std::nullopt;
    // Read wide and then range-checked, so 2147483648 is refused instead of wrapping to a negative
    // version.
    const auto value = it->get<long long>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    reply.server_version = static_cast<std::int32_t>(value);
  }
  // The pairs hold pointers into `reply`, so writing through `field` fills the record although the
  // list itself is temporary.
  for (auto [key, field] : {std::pair{"message", &reply.message}, std::pair{"download_link", &reply.download_link}}) {
    auto it = json.find(key);
    if (it == json.end()) continue;
    if (!it->is_string()) return std::nullopt;
    *field = it->get<std::string>();
  }
  if (auto it = json.find("mandatory_status"); it != json.end()) {
    // Servers write the flag as text; a bare integer means the same.
    if (it->is_string())
      reply.mandatory_status = it->get<std::string>();
    else if (it->is_number_integer())
      reply.mandatory_status = std::to_string(it->get<long long>());
    else
      return std::nullopt;
  }
  return reply;
}

}  // namespace KX

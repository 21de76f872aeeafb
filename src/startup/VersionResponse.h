#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KX {

// The update server's reply.
struct VersionResponse {
  std::int32_t server_version = 0;
  std::string message;
  std::string download_link;  // empty: the server offers no update information
  std::string mandatory_status;

  // Missing keys keep their defaults and other keys are ignored. nullopt for
  // text that is not a JSON object, or a key of the wrong type.
  static std::optional<VersionResponse> FromJson(std::string_view text);
};

}  // namespace KX

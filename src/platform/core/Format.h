#pragma once

#include <charconv>
#include <string>

namespace bs {

// A float in its shortest decimal form, the way the game writes numbers in
// log lines and event ids: 3 for 3.0f, 0.1 for 0.1f, 66.66667 for 200/3.
inline std::string FormatFloat(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace bs

// The plain store's file: any bytes are either values or a reason, and what
// is read writes back as the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefsValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::vector<std::string> unusable;
  auto values = bs::PrefsValues::FromJson(text, error, unusable);
  if (!values) {
    if (error.empty()) std::abort();
    return 0;
  }
  // What was kept reads back whole, with nothing left out a second time.
  unusable.clear();
  auto again = bs::PrefsValues::FromJson(values->ToJson(), error, unusable);
  if (!again || again->ToJson() != values->ToJson() || !unusable.empty()) std::abort();
  return 0;
}

// A replay's input file: any bytes are a script or one short line that says
// what is wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/app/ReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = bs::ReplayScript::Parse(text, "fuzz.json", error);
  if (!script && (error.empty() || error.size() > 400 || error.find('\n') != std::string::npos)) std::abort();
  return 0;
}

// The secure store's file. An input starting with 0 is opened as it is
// (almost always refused by the header, length or verification checks); any
// other is sealed first, so that its text reaches the values reader, and must
// open back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/prefs/PrefsCipher.h"
#include "platform/prefs/PrefsValues.h"

namespace {

const bs::PrefsCipher& Cipher() {
  static const bs::PrefsCipher cipher = [] {
    std::string error;
    auto made = bs::PrefsCipher::FromPassword("fuzz-password-22-chars", "fuzz-salt-19-chars!", error);
    if (!made) std::abort();
    return *made;
  }();
  return cipher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string sealed = data[0] == 0 ? std::string(input) : Cipher().Seal(input);
  std::string error;
  auto plain = Cipher().Open(sealed, error);
  if (!plain) {
    if (data[0] != 0 || error.empty()) std::abort();
    return 0;
  }
  if (data[0] != 0 && *plain != input) std::abort();
  bs::PrefsValues::FromJson(*plain, error);
  return 0;
}

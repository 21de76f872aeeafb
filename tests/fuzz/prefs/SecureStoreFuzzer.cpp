// The secure store's file. An input starting with 0 is opened as it is
// (almost always refused by the header, length or verification checks); any
// other is sealed first, so that its text reaches the values reader, and must
// open back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefsCipher.h"
#include "platform/prefs/PrefsValues.h"

namespace {

const bs::PrefsCipher& Cipher() {
  static const bs::PrefsCipher cipher = [] {
    std::string error;
    auto made = bs::PrefsCipher::FromPassword("fuzz-password-22-chars", "fuzz-salt-19-chars!", error);
    if (!made) std::abort();
    return made->ForInstall(bs::InstallKey::MakeRandom());
  }();
  return cipher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string sealed = data[0] == 0 ? std::string(input) : Cipher().Seal(input);
  bs::PrefsCipher::Refused refused;
  auto opened = Cipher().Open(sealed, refused);
  if (!opened) {
    if (data[0] != 0 || refused.reason.empty()) std::abort();
    return 0;
  }
  if (data[0] != 0 && opened->plain != input) std::abort();
  std::string error;
  std::vector<std::string> unusable;
  bs::PrefsValues::FromJson(opened->plain, error, unusable);
  return 0;
}

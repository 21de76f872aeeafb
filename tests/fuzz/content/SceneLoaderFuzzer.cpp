// Scene, fragment and object-template descriptions: one reader serves all three.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& content = fuzz::Content();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::Build([&](bs::Scene& scene) {
    bs::content::Diagnostics d;
    content.library->BuildSceneText(scene, text, "fuzz.scene.json", d);
    fuzz::ExpectNothingThrown(d);
  });
  return 0;
}

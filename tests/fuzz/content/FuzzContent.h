#pragma once

// What both loader fuzzers share: the sample content's templates and project,
// the engine's components, and a quiet log.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/content/ContentLibrary.h"
#include "platform/content/builtin/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fuzz {

struct FuzzContent {
  FuzzContent() {
    bs::content::RegisterEngineComponents();
    bs::content::Diagnostics d;
    library =
        bs::content::ContentLibrary::Open(std::filesystem::path(BANKSHOT_TEST_FIXTURES) / "content" / "sample", d);
    if (!library) std::abort();
    bs::content::ApplyTagsAndLayers(library->project());
  }
  bs::Engine engine;
  bs::LogCapture quiet{true};
  std::unique_ptr<bs::content::ContentLibrary> library;
};

inline FuzzContent& Content() {
  static FuzzContent content;
  content.quiet.Clear();
  return content;
}

// The loaders catch what is thrown as a last resort; in a fuzzer that is a
// finding, since every bad input should have its own message instead.
inline void ExpectNothingThrown(const bs::content::Diagnostics& d) {
  for (const auto& p : d.problems())
    if (p.message.rfind("cannot be loaded: ", 0) == 0) {
      std::fprintf(stderr, "loader threw: %s\n", p.Format().c_str());
      std::abort();
    }
}

// Builds into a scene whose objects never wake, so only the loader runs.
template <class F>
void Build(F&& build) {
  bs::Scene scene("Fuzz", 0);
  bs::Scene::ConstructionScope scope(scene);
  build(scene);
  scope.Abandon();
}

}  // namespace fuzz

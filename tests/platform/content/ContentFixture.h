#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TestComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"

namespace test {

// tests/fixtures/content/sample: a small content folder that is all valid;
// tests/fixtures/content/broken: one that is wrong in every way validate knows.
inline std::filesystem::path FixtureContent(const char* which = "sample") {
  return std::filesystem::path(BANKSHOT_TEST_FIXTURES) / "content" / which;
}

// The fixture content folder opened with the test components registered and
// map shapes made into TestColliders.
struct ContentFixture : ::testing::Test {
  void SetUp() override {
    RegisterTestComponents();
    library = bs::content::ContentLibrary::Open(FixtureContent(), opening);
    ASSERT_TRUE(library);
    ASSERT_TRUE(opening.ok()) << opening.problems().front().Format();
    bs::content::ApplyTagsAndLayers(library->project());
    library->SetColliderMaker(MakeTestCollider);
  }
  void TearDown() override { bs::ProjectSettings::Reset(); }

  // Everything problems said, one per line, for assertion messages.
  static std::string Lines(const bs::content::Diagnostics& d) {
    std::string text;
    for (auto& p : d.problems()) text += p.Format() + "\n";
    return text;
  }

  bs::Engine engine;
  bs::content::Diagnostics opening;
  std::unique_ptr<bs::content::ContentLibrary> library;
};

inline bs::GameObject* Find(bs::Scene& scene, std::string_view path) {
  auto slash = path.find('/');
  std::string first(path.substr(0, slash));
  for (bs::GameObject* root : scene.RootObjects()) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    if (bs::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

}  // namespace test

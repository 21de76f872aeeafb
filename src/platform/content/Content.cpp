/*
 * Opens the content library, sets the engine up to build scenes from it, and keeps it in one
 * process-wide slot that ActiveContent reads.
 */
#include "platform/content/Content.h"

#include <memory>
#include <string>

#include "platform/content/ContentLibrary.h"
#include "platform/content/builtin/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"

namespace bs::content {
namespace {

std::unique_ptr<ContentLibrary>& Active() {
  static std::unique_ptr<ContentLibrary> library;
  return library;
}

}  // namespace

bool InstallContent(Engine& engine) {
  RegisterEngineComponents();
  Diagnostics diagnostics;
  auto library = ContentLibrary::Open(Paths::ContentDir(), diagnostics);
  diagnostics.LogAll();
  if (!library) return false;
  ApplyTagsAndLayers(library->project());
  engine.scenes().SetBuildList(library->buildList());
  // The builder captures this plain pointer, which stays good after the move below: moving a
  // unique_ptr passes on ownership and leaves the library at its address. It holds only while the
  // slot keeps that library.
  const ContentLibrary* content = library.get();
  engine.scenes().SetDefaultBuilder([content](Scene& scene, std::string& error) {
    Diagnostics problems;
    bool ok = content->BuildScene(scene, problems);
    problems.LogAll();
    if (!ok) error = std::to_string(problems.count()) + " content problems (bankshot validate lists them)";
    return ok;
  });
  Active() = std::move(library);
  return true;
}

const ContentLibrary* ActiveContent() { return Active().get(); }

}  // namespace bs::content

#pragma once

#include <filesystem>

namespace bs {
class Engine;
}

namespace bs::content {

class ContentLibrary;

// Reads the content folder's project.json (Paths::ContentDir()), hands tags
// and layers to the engine, sets the build list, and makes the content
// loader build every scene that has no builder of its own. Problems are
// logged; false when the project cannot be read.
bool InstallContent(Engine& engine);

// The content InstallContent opened, or null before then.
const ContentLibrary* ActiveContent();

}  // namespace bs::content

namespace bs {

// `bankshot validate`: loads every scene, template, map, level asset, sprite,
// sound and animation of the content folder, prints each problem as
// "file: location: message" and returns 1 when there is any, else 0.
int RunValidate(const std::filesystem::path& contentDir);

}  // namespace bs

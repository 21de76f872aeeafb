/*
 * Turns a template file into game objects, parsing the file once and keeping the result. Building
 * hands the template to a Loader for the target scene and gathers problems in a Diagnostics.
 * Questions about the root object are answered from the parsed JSON alone, following the
 * "template" entry from file to file until one states the value.
 */
#include "platform/content/FileTemplate.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/detail/Loader.h"
#include "platform/core/Log.h"

namespace bs::content {

FileTemplate::FileTemplate(const ContentLibrary& library, std::string name, std::filesystem::path file)
    : library_(library), name_(std::move(name)), file_(std::move(file)) {}

FileTemplate::~FileTemplate() = default;

std::string FileTemplate::displayName() const { return library_.DisplayName(file_); }

// A failed read is kept too: parsed_ is then set but holds no json, so later calls neither open
// the file again nor record its problems twice.
const detail::ParsedFile& FileTemplate::Parsed() const {
  if (!parsed_) {
    parsed_ = std::make_unique<detail::ParsedFile>();
    parsed_->json = detail::ReadJsonFile(file_, displayName(), parsed_->problems);
  }
  return *parsed_;
}

const std::string& FileTemplate::tag() const {
  if (!tag_) tag_ = std::make_unique<std::string>(RootTag(0));
  return *tag_;
}

// The file's own tag wins; otherwise the template it names is asked, one level deeper. The depth
// limit ends the walk when untagged templates name each other in a circle.
std::string FileTemplate::RootTag(int depth) const {
  const auto& json = Parsed().json;
  if (json && json->is_object()) {
    if (json->contains("tag") && (*json)["tag"].is_string()) return (*json)["tag"].get<std::string>();
    if (json->contains("template") && (*json)["template"].is_string() && depth < detail::Loader::kMaxTemplateDepth)
      if (const FileTemplate* base = library_.FindTemplate((*json)["template"].get<std::string>()))
        return base->RootTag(depth + 1);
  }
  return "Untagged";
}

bool FileTemplate::RootActive(int depth) const {
  const auto& json = Parsed().json;
  if (json && json->is_object()) {
    if (json->contains("active") && (*json)["active"].is_boolean()) return (*json)["active"].get<bool>();
    if (json->contains("template") && (*json)["template"].is_string() && depth < detail::Loader::kMaxTemplateDepth)
      if (const FileTemplate* base = library_.FindTemplate((*json)["template"].get<std::string>()))
        return base->RootActive(depth + 1);
  }
  return true;
}

GameObject* FileTemplate::Build(Scene& scene, Transform* parent, Diagnostics& diagnostics) const {
  try {
    detail::Loader loader(library_, scene, diagnostics);
    return loader.BuildTemplate(*this, parent, displayName(), "");
  } catch (const std::exception& e) {
    // An exception becomes a recorded problem and a null result instead of reaching the caller.
    diagnostics.Error(displayName(), "", std::string("cannot be built: ") + e.what());
  }
  return nullptr;
}

GameObject& FileTemplate::Build(Scene& scene, Transform* parent) const {
  Diagnostics diagnostics;
  GameObject* root = Build(scene, parent, diagnostics);
  diagnostics.LogAll();
  // Callers always get an object; a broken template gives an empty one.
  return root ? *root : scene.CreateObject(name_, parent);
}

}  // namespace bs::content

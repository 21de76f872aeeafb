#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/ObjectTemplate.h"

namespace bs::content {

class ContentLibrary;
class Diagnostics;
namespace detail {
struct ParsedFile;
}

// An object template stored in content/templates/<name>.template.json. The
// file is read on first use and kept. Building reports problems to the log;
// `bankshot validate` finds them before anyone plays.
class FileTemplate final : public ObjectTemplate {
 public:
  FileTemplate(const ContentLibrary& library, std::string name, std::filesystem::path file);
  ~FileTemplate() override;

  const std::string& name() const override { return name_; }
  // Read from the file: the root's tag, or the tag of the template it builds on.
  const std::string& tag() const override;
  // Read from the file likewise: the root's "active", true when not written.
  bool storedActive() const override { return RootActive(0); }
  GameObject& Build(Scene& scene, Transform* parent) const override;
  // Builds and reports problems to `diagnostics` instead of the log; null
  // when nothing could be built.
  GameObject* Build(Scene& scene, Transform* parent, Diagnostics& diagnostics) const;

  const std::filesystem::path& file() const { return file_; }
  // The file as shown in messages ("templates/Enemy.template.json").
  std::string displayName() const;
  // The parsed file, or null (with the reason in `diagnostics`, once) when it is broken.
  const detail::ParsedFile& Parsed() const;

 private:
  const ContentLibrary& library_;
  std::string name_;
  std::filesystem::path file_;
  std::string RootTag(int depth) const;
  bool RootActive(int depth) const;

  mutable std::unique_ptr<detail::ParsedFile> parsed_;
  mutable std::unique_ptr<std::string> tag_;
};

}  // namespace bs::content

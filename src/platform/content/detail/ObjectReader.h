#pragma once

// Internal to the content module: object descriptions of scene, fragment and
// template files.
//
//   {"name": "Beam", "tag": "Untagged", "layer": "Ground", "active": true,
//    "transform": {"position": [0, 1.5, 0], "rotation": 30, "scale": [1, 1]},
//    "components": [{"type": "SpriteRenderer", "fields": {"sprite": "art/beam.svg"}}],
//    "children": [ ... ]}
//
// A template instance names the template and changes what it needs:
//
//   {"template": "Enemy", "name": "Enemy 2", "transform": {"position": [3, 0]},
//    "components": [{"type": "Health", "fields": {"hp": 3}}],      changes (or adds) its components
//    "overrides": [{"path": "Body/Eyes", "active": false}]}        changes objects inside it
//
// A second component of one type is addressed with "index": 1.

#include <string>

#include "platform/content/detail/Loader.h"

namespace bs::content::detail {

class ObjectReader {
 public:
  ObjectReader(Loader& loader, std::string file) : loader_(loader), file_(std::move(file)) {}

  // Builds one object description under `parent`. With `templateRoot` the
  // object becomes the root its file's paths are relative to. Null when
  // nothing could be built (the problem is reported).
  GameObject* Read(const Json& desc, Transform* parent, Scope scope, const std::string& at, int depth,
                   bool templateRoot = false, const std::string& defaultName = "GameObject");

 private:
  void ApplyCommon(GameObject& object, const Json& desc, const Scope& scope, const std::string& at, bool instance,
                   int depth);
  void ReadTransform(GameObject& object, const Json& value, const std::string& at);
  void ReadComponents(GameObject& object, const Json& list, const Scope& scope, const std::string& at, bool instance);
  void ReadOverrides(GameObject& root, const Json& list, const Scope& scope, const std::string& at, int depth);

  Loader& loader_;
  std::string file_;
};

}  // namespace bs::content::detail

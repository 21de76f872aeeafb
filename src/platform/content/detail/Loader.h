#pragma once

// Internal to the content module: the state of one load (a scene with its
// includes and map, or one template build) and the field writer they share.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Diagnostics.h"
#include "platform/content/detail/Json.h"
#include "platform/core/Scene.h"

namespace bs::content::detail {

struct ParsedFile {
  std::optional<Json> json;
  Diagnostics problems;  // what reading and parsing found
};

// Where references written in one file are looked up. Paths in a template
// are relative to its root ("." is the root itself); paths in scenes start
// at a root object of the scene, and so do template paths that begin with
// '/'. Maps refer to their own objects by Tiled id.
struct Scope {
  GameObject* root = nullptr;
  const std::unordered_map<int, Ref<GameObject>>* mapIds = nullptr;
};

// Where a value is written: a component, then fields and array elements.
struct FieldStep {
  const Field* field = nullptr;      // a field of the component or record
  const FieldType* array = nullptr;  // or an element of this array
  std::size_t index = 0;
  bool operator==(const FieldStep&) const = default;
};

struct FieldSite {
  void* raw = nullptr;  // a plain record outside any component, or
  Ref<Component> component;
  void* (*self)(Component&) = nullptr;
  std::vector<FieldStep> steps;
  // The field's storage now, or null when the component or an element is gone
  // or the way passes a getter and setter.
  void* Resolve() const;
  // Calls `write` with the field's storage, through getters and setters on
  // the way; false when the field is gone.
  bool Write(const std::function<void(void*)>& write) const;

 private:
  bool WalkFrom(void* at, std::size_t step, const std::function<void(void*)>& write) const;
};

// A reference or wired call, resolved once the file's objects all exist.
struct PendingRef {
  enum class What { Object, Component, Call };
  What what = What::Object;
  FieldSite site;
  const FieldType* type = nullptr;
  std::string path;  // object path, or
  int id = 0;        // Tiled object id
  bool byId = false;
  std::string component;  // component type named in the data, may be empty
  std::string method;     // calls
  Json arg;               // calls: null when none
  Scope scope;
  std::string file, location;
};

class Loader {
 public:
  Loader(const ContentLibrary& content, Scene& target, Diagnostics& problems)
      : library(content), scene(target), diagnostics(problems) {}

  const ContentLibrary& library;
  Scene& scene;
  Diagnostics& diagnostics;
  std::vector<const FileTemplate*> templateStack;  // templates being built, to catch cycles
  std::vector<PendingRef> pending;

  void Error(const std::string& file, const std::string& at, std::string message) {
    diagnostics.Error(file, at, std::move(message));
  }

  // Component `type` by name, with an error naming the known ones when unknown.
  const ComponentType* FindComponentType(const Json& name, const std::string& file, const std::string& at);
  // Writes {"field": value, ...} into a component.
  void ApplyFields(Component& component, const ComponentType& type, const Json& fields, const Scope& scope,
                   const std::string& file, const std::string& at);
  // Writes one value of the given field of a component.
  void ApplyField(Component& component, const ComponentType& type, const Field& field, const Json& value,
                  const Scope& scope, const std::string& file, const std::string& at);
  // Writes {"field": value, ...} into a plain record (configuration assets).
  void ApplyRecordTo(void* record, const FieldType& type, const Json& value, const std::string& file);
  bool SetTag(GameObject& object, const Json& tag, const std::string& file, const std::string& at);
  bool SetLayer(GameObject& object, const Json& layer, const std::string& file, const std::string& at);

  // Resolves the references recorded since `mark` and forgets them.
  void ResolveFrom(std::size_t mark);

  // Builds a template's objects under `parent`; its own references are
  // resolved before it returns. Null when the template cannot be built.
  GameObject* BuildTemplate(const FileTemplate& tmpl, Transform* parent, const std::string& file,
                            const std::string& at);

  static constexpr int kMaxTemplateDepth = 16;
  static constexpr int kMaxObjectDepth = 64;
  static constexpr std::size_t kMaxArray = 100000;

 private:
  void ApplyValue(const Json& value, const FieldType& type, FieldSite& site, const Scope& scope,
                  const std::string& file, const std::string& at);
  // The pieces of ApplyValue, by what the field holds.
  void ApplyPlain(const Json& value, const FieldType& type, void* field, const std::string& file,
                  const std::string& at);
  void ApplyReference(const Json& value, const FieldType& type, void* field, const FieldSite& site, const Scope& scope,
                      const std::string& file, const std::string& at);
  void ApplyTemplateName(const Json& value, const FieldType& type, void* field, const std::string& file,
                         const std::string& at);
  void ApplyAsset(const Json& value, const FieldType& type, void* field, const std::string& file,
                  const std::string& at);
  void ApplyArray(const Json& value, const FieldType& type, void* field, const FieldSite& site, const Scope& scope,
                  const std::string& file, const std::string& at);
  void WrongValue(const Json& value, const FieldType& type, const std::string& expected, const std::string& file,
                  const std::string& at);
  void ApplyRecord(const Json& value, const FieldType& type, FieldSite& site, const Scope& scope,
                   const std::string& file, const std::string& at);
  void ApplyEvent(const Json& value, void* event, FieldSite& site, const Scope& scope, const std::string& file,
                  const std::string& at);
  void AddCall(const Json& call, FieldSite& site, const Scope& scope, const std::string& file, const std::string& at);
  bool ReadTarget(const Json& value, PendingRef& ref);
  void ForgetPendingUnder(const FieldSite& site);
  bool CheckAsset(AssetKind kind, const std::string& path, std::string& why) const;

  GameObject* FindTarget(const PendingRef& ref, std::string& why) const;
  void Resolve(const PendingRef& ref);
  void ResolveCall(const PendingRef& ref, GameObject& target, WiredEvent& event);
  void ResolveComponent(const PendingRef& ref, GameObject& target, void* field);
};

// Type name of a C++ type for messages ("bs::Camera").
std::string CppTypeName(const std::type_info& type);

}  // namespace bs::content::detail

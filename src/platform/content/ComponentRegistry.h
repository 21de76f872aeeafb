#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bs::content {

// A component type as content sees it: its name, its data fields and whether
// it takes injection. Its add/find functions and wireable methods live in the
// core Reflection tables, which RegisterComponent fills too.
struct ComponentType {
  std::string name;
  std::vector<Field> fields;
  void* (*self)(Component&) = nullptr;  // the component as its own type, for field addresses
  bool injected = false;
  // Validate's checks of a built component (TypeBuilder::Check).
  std::vector<std::function<std::string(const Component&)>> checks;

  const Field* FindField(std::string_view fieldName) const;
};

class ComponentRegistry {
 public:
  static void Add(ComponentType type);
  // A type registered with content, or a type only the core Reflection knows
  // (it then has no data fields). Null when neither knows the name.
  static const ComponentType* Find(std::string_view name);
  static std::vector<std::string> Names();
  // The registered types that have checks.
  static std::vector<const ComponentType*> Checked();
};

// Registers T under `name`, with the fields its static Describe names.
template <class T>
requires SelfDescribing<T>
void RegisterComponent(std::string name) {
  Reflection::RegisterType<T>(name);
  TypeBuilder<T> builder(name);
  T::Describe(builder);
  ComponentRegistry::Add({name, std::move(builder.fields()), [](Component& c) -> void* { return dynamic_cast<T*>(&c); },
                          builder.injected(), std::move(builder.checks())});
}

// Registers T with a description written next to the registration, for
// types whose fields are public or that live in another module.
template <class T, class Describer>
void RegisterComponent(std::string name, Describer describe) {
  static_assert(std::is_base_of_v<Component, T>);
  Reflection::RegisterType<T>(name);
  TypeBuilder<T> builder(name);
  describe(builder);
  ComponentRegistry::Add({name, std::move(builder.fields()), [](Component& c) -> void* { return dynamic_cast<T*>(&c); },
                          builder.injected(), std::move(builder.checks())});
}

// The fields registered for a type, for TypeBuilder::Base.
const std::vector<Field>& FieldsOf(std::string_view typeName);

}  // namespace bs::content

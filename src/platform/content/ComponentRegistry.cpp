/*
 * Keeps the component types registered with content and finds them by name with a plain search.
 * Names known only to Reflection get an entry in a second table when first asked for. Both tables
 * are deques that only grow at the end, so pointers from Find stay valid.
 */
#include "platform/content/ComponentRegistry.h"

#include <algorithm>
#include <deque>

namespace bs::content {
namespace {

std::deque<ComponentType>& Types() {
  static std::deque<ComponentType> types;  // a deque keeps entries in place as more are added
  return types;
}

// Types only the core Reflection knows get a field-less entry on first use.
std::deque<ComponentType>& ReflectedOnly() {
  static std::deque<ComponentType> types;
  return types;
}

}  // namespace

const Field* ComponentType::FindField(std::string_view fieldName) const {
  for (const Field& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

void ComponentRegistry::Add(ComponentType type) {
  auto& types = Types();
  auto it = std::find_if(types.begin(), types.end(), [&](const ComponentType& t) { return t.name == type.name; });
  // Replaced in place: a pointer from an earlier Find now shows the new type, but pointers to its
  // old fields are dead.
  if (it != types.end())
    *it = std::move(type);
  else
    types.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  for (const ComponentType& t : Types())
    if (t.name == name) return &t;
  for (const ComponentType& t : ReflectedOnly())
    if (t.name == name) return &t;
  if (!Reflection::FindType(name)) return nullptr;
  // The concrete type is unknown here, so `self` returns the component's address as a Component.
  ReflectedOnly().push_back({std::string(name), {}, [](Component& c) -> void* { return &c; }, false, {}});
  return &ReflectedOnly().back();
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& t : Reflection::Types()) names.push_back(t.name);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<const ComponentType*> ComponentRegistry::Checked() {
  std::vector<const ComponentType*> checked;
  for (const ComponentType& t : Types())
    if (!t.checks.empty()) checked.push_back(&t);
  return checked;
}

const std::vector<Field>& FieldsOf(std::string_view typeName) {
  // Gives unknown names a reference that outlives the call.
  static const std::vector<Field> none;
  for (const ComponentType& t : Types())
    if (t.name == typeName) return t.fields;
  return none;
}

}  // namespace bs::content

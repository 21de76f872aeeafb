/*
 * Keeps the process-wide registry of component types and callable methods behind the registration
 * templates. Entries are searched linearly by name, and Invoke finds a method that accepts the
 * component, then runs its stored wrapper.
 */
#include "platform/core/Reflection.h"

#include <algorithm>

namespace bs {
namespace {
std::vector<Reflection::TypeEntry>& TypeList() {
  static std::vector<Reflection::TypeEntry> types;
  return types;
}
std::vector<Reflection::MethodEntry>& MethodList() {
  static std::vector<Reflection::MethodEntry> methods;
  return methods;
}
}  // namespace

// Registering a name again replaces the entry in place, so names stay unique. A new entry may
// reallocate the list, which invalidates pointers from earlier FindType calls.
void Reflection::AddType(TypeEntry entry) {
  auto& types = TypeList();
  auto it = std::find_if(types.begin(), types.end(), [&](const TypeEntry& t) { return t.name == entry.name; });
  if (it != types.end())
    *it = std::move(entry);
  else
    types.push_back(std::move(entry));
}

// The key is type name and method name together, so different types can register the same method
// name.
void Reflection::AddMethod(MethodEntry entry) {
  auto& methods = MethodList();
  auto it = std::find_if(methods.begin(), methods.end(),
                         [&](const MethodEntry& m) { return m.typeName == entry.typeName && m.name == entry.name; });
  if (it != methods.end())
    *it = std::move(entry);
  else
    methods.push_back(std::move(entry));
}

const Reflection::TypeEntry* Reflection::FindType(std::string_view name) {
  for (auto& t : TypeList())
    if (t.name == name) return &t;
  return nullptr;
}

const std::vector<Reflection::TypeEntry>& Reflection::Types() { return TypeList(); }
const std::vector<Reflection::MethodEntry>& Reflection::Methods() { return MethodList(); }

// The first accepting entry in registration order wins, even when a base and a derived type both
// registered the name.
const Reflection::MethodEntry* Reflection::FindMethod(const Component& component, std::string_view name) {
  for (auto& m : MethodList())
    if (m.name == name && m.accepts(component)) return &m;
  return nullptr;
}

const Reflection::MethodEntry* Reflection::FindMethod(std::string_view typeName, std::string_view name) {
  for (auto& m : MethodList())
    if (m.typeName == typeName && m.name == name) return &m;
  return nullptr;
}

// True means a method was found. A one-argument wrapper makes no call when the variant holds
// another type, such as int 3 for a float parameter.
bool Reflection::Invoke(Component& component, std::string_view name, const MethodArg& arg) {
  const MethodEntry* m = FindMethod(component, name);
  if (!m) return false;
  m->call(component, arg);
  return true;
}

}  // namespace bs

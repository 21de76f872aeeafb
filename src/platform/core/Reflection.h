#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/GameObject.h"

namespace bs {

// The argument of a call made by name: none, or one basic value.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgKind { None, Int, Float, Bool, String };

// Names of component types and of the methods that data may call (button
// clicks, wired events, animation timeline events). Registered once at
// start-up by each module; looked up by name when content is loaded or a
// message is sent.
class Reflection {
 public:
  struct TypeEntry {
    std::string name;
    std::function<Component*(GameObject&)> add;   // AddComponent<T>
    std::function<Component*(GameObject&)> find;  // GetComponent<T>
    std::function<bool(const Component&)> is;     // dynamic type check
  };
  struct MethodEntry {
    std::string typeName;
    std::string name;
    ArgKind arg;
    std::function<bool(const Component&)> accepts;
    std::function<void(Component&, const MethodArg&)> call;
  };

  template <class T>
  static void RegisterType(std::string name) {
    AddType({std::move(name), [](GameObject& o) -> Component* { return &o.template AddComponent<T>(); },
             [](GameObject& o) -> Component* { return o.template GetComponent<T>(); },
             [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }});
  }

  template <class T>
  static void RegisterMethod(std::string typeName, std::string name, void (T::*method)()) {
    AddMethod({std::move(typeName), std::move(name), ArgKind::None, Accepts<T>(),
               [method](Component& c, const MethodArg&) { (static_cast<T&>(c).*method)(); }});
  }
  template <class T, class A>
  static void RegisterMethod(std::string typeName, std::string name, void (T::*method)(A)) {
    using Plain = std::remove_cvref_t<A>;
    static_assert(std::is_same_v<Plain, int> || std::is_same_v<Plain, float> || std::is_same_v<Plain, bool> ||
                      std::is_same_v<Plain, std::string>,
                  "methods called by name take no argument or one int, float, bool or string");
    AddMethod({std::move(typeName), std::move(name), KindOf<Plain>(), Accepts<T>(),
               [method](Component& c, const MethodArg& a) {
                 if (auto* v = std::get_if<Plain>(&a)) (static_cast<T&>(c).*method)(*v);
               }});
  }

  static const TypeEntry* FindType(std::string_view name);
  static const std::vector<TypeEntry>& Types();
  // The method `name` of the component's type or of one of its base types.
  static const MethodEntry* FindMethod(const Component& component, std::string_view name);
  static const MethodEntry* FindMethod(std::string_view typeName, std::string_view name);
  static const std::vector<MethodEntry>& Methods();
  // True when a method of that name took the call.
  static bool Invoke(Component& component, std::string_view name, const MethodArg& arg = {});

 private:
  template <class T>
  static std::function<bool(const Component&)> Accepts() {
    return [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  }
  template <class A>
  static constexpr ArgKind KindOf() {
    if constexpr (std::is_same_v<A, int>)
      return ArgKind::Int;
    else if constexpr (std::is_same_v<A, float>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<A, bool>)
      return ArgKind::Bool;
    else
      return ArgKind::String;
  }
  static void AddType(TypeEntry entry);
  static void AddMethod(MethodEntry entry);
};

}  // namespace bs

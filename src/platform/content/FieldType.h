#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/WiredEvent.h"

namespace bs {
class Component;
class GameObject;
}  // namespace bs

namespace bs::content {
class ContentLibrary;
class Diagnostics;
}  // namespace bs::content

namespace bs::content {

enum class FieldKind {
  Int,
  Float,
  Bool,
  String,
  Enum,
  Vec2,
  Vec3,
  Color,
  ObjectRef,     // Ref<GameObject>
  ComponentRef,  // Ref<T> of a component type
  TemplateRef,   // const ObjectTemplate*
  Asset,         // a sprite, sound clip or font, named by its path
  Array,         // std::vector of any of these
  Record,        // a plain struct with its own described fields
  Event,         // WiredEvent
};

enum class AssetKind { Sprite, Clip, Font, Animation };

const char* AssetKindName(AssetKind kind);

struct Field;

// What a data field holds and how the loader writes into one. Every value is
// reached through a `void*` to the field itself; the functions below know its
// real type.
struct FieldType {
  FieldKind kind = FieldKind::Int;
  std::string name;  // for messages: "int", "enum BodyType", "array of Vec2"

  // Enum: the names data may use, and how to store one.
  std::vector<std::pair<std::string, int>> enumValues;
  void (*setEnum)(void* field, int value) = nullptr;

  // ComponentRef: which components fit, and how to store one (null clears).
  bool (*accepts)(const Component&) = nullptr;
  void (*setComponent)(void* field, Component* target) = nullptr;
  const std::type_info* componentType = nullptr;

  // Asset: the kind of file and how to store its path (a std::string by
  // default; a module with its own handle type converts here).
  AssetKind asset = AssetKind::Sprite;
  std::function<void(void* field, const std::string& path)> setAsset;
  // Assets that content reads itself (animation files) are stored by this
  // instead: the file's own problems go to `diagnostics`; false when the
  // asset cannot be used. "" stores none.
  std::function<bool(void* field, const std::string& path, const ContentLibrary& library, Diagnostics& diagnostics)>
      readAsset;

  // Array.
  const FieldType* element = nullptr;
  std::size_t (*size)(const void* field) = nullptr;
  void (*resize)(void* field, std::size_t count) = nullptr;
  void* (*at)(void* field, std::size_t index) = nullptr;

  // Record: its members, addressed from the record itself.
  const std::vector<Field>* members = nullptr;
};

// A named data field of a component or record.
struct Field {
  std::string name;
  const FieldType* type = nullptr;
  std::function<void*(void* owner)> address;  // owner is the component or record as its own type
  // Fields behind a getter and setter have no address: `access` reads the
  // value into a temporary, lets `write` change it, and sets it back.
  std::function<void(void* owner, const std::function<void(void* value)>& write)> access;
};

// FieldTraits<M>::Type() describes a member of type M. The engine knows the
// basic types below; a module with a type of its own (a sprite handle, say)
// specialises FieldTraits for it.
template <class M, class Enable = void>
struct FieldTraits;

namespace detail {
FieldType MakeBasic(FieldKind kind, const char* name);
}  // namespace detail

#define BS_CONTENT_BASIC_FIELD(Cpp, Kind, Name)                               \
  template <>                                                                 \
  struct FieldTraits<Cpp> {                                                   \
    static const FieldType& Type() {                                          \
      static const FieldType type = detail::MakeBasic(FieldKind::Kind, Name); \
      return type;                                                            \
    }                                                                         \
  };
BS_CONTENT_BASIC_FIELD(int, Int, "int")
BS_CONTENT_BASIC_FIELD(float, Float, "float")
BS_CONTENT_BASIC_FIELD(bool, Bool, "bool")
BS_CONTENT_BASIC_FIELD(std::string, String, "string")
BS_CONTENT_BASIC_FIELD(Vec2, Vec2, "Vec2")
BS_CONTENT_BASIC_FIELD(Vec3, Vec3, "Vec3")
BS_CONTENT_BASIC_FIELD(Color, Color, "Color")
BS_CONTENT_BASIC_FIELD(Ref<GameObject>, ObjectRef, "object reference")
BS_CONTENT_BASIC_FIELD(const ObjectTemplate*, TemplateRef, "template")
BS_CONTENT_BASIC_FIELD(WiredEvent, Event, "wired event")
#undef BS_CONTENT_BASIC_FIELD

// Enums: data names the values given to DescribeEnum.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static FieldType& Mutable() {
    static FieldType type = [] {
      FieldType t;
      t.kind = FieldKind::Enum;
      t.name = "enum";
      t.setEnum = [](void* field, int value) { *static_cast<E*>(field) = static_cast<E>(value); };
      return t;
    }();
    return type;
  }
  static const FieldType& Type() { return Mutable(); }
};

template <class E>
void DescribeEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
  FieldType& type = FieldTraits<E>::Mutable();
  type.name = "enum " + name;
  type.enumValues.clear();
  for (auto& [label, value] : values) type.enumValues.emplace_back(label, static_cast<int>(value));
}

// References to a component of type C (or one derived from it).
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C> && !std::is_same_v<C, GameObject>>> {
  static const FieldType& Type() {
    static const FieldType type = [] {
      FieldType t;
      t.kind = FieldKind::ComponentRef;
      t.name = "component reference";
      t.accepts = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
      t.setComponent = [](void* field, Component* target) { *static_cast<Ref<C>*>(field) = dynamic_cast<C*>(target); };
      t.componentType = &typeid(C);
      return t;
    }();
    return type;
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static const FieldType& Type() {
    static const FieldType type = [] {
      FieldType t;
      t.kind = FieldKind::Array;
      t.element = &FieldTraits<E>::Type();
      t.name = "array of " + t.element->name;
      t.size = [](const void* field) { return static_cast<const std::vector<E>*>(field)->size(); };
      t.resize = [](void* field, std::size_t n) { static_cast<std::vector<E>*>(field)->resize(n); };
      t.at = [](void* field, std::size_t i) -> void* { return &(*static_cast<std::vector<E>*>(field))[i]; };
      return t;
    }();
    return type;
  }
};

// An asset path kept as a string (see TypeBuilder::Sprite and friends).
const FieldType& AssetPathType(AssetKind kind);

}  // namespace bs::content

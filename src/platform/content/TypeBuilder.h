#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/FieldType.h"
#include "platform/core/Reflection.h"

namespace bs::content {

// Describes the data fields and wireable methods of a component type or a
// plain record for the content loader. A class usually describes itself with
// a static member function, which may name its private fields:
//
//   // Mover.h
//   namespace bs::content { template <class T> class TypeBuilder; }
//   class Mover : public bs::Component {
//    public:
//     static void Describe(bs::content::TypeBuilder<Mover>& d);
//     void Open();
//    private:
//     float speed_ = 2;                  // world units per second
//     std::vector<bs::Vec2> waypoints_;  // world units
//     bs::Ref<bs::GameObject> door_;
//   };
//
//   // Mover.cpp
//   void Mover::Describe(bs::content::TypeBuilder<Mover>& d) {
//     d.Field("speed", &Mover::speed_).Field("waypoints", &Mover::waypoints_).Field("door", &Mover::door_);
//     d.Method("Open", &Mover::Open);
//   }
//   ...once at start-up: bs::content::RegisterComponent<Mover>("Mover");
//
// The name data uses is the string given, not the C++ member name. Records
// nested in fields (and configuration assets) describe themselves the same
// way; enums used in fields are named once with DescribeEnum.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::string typeName) : typeName_(std::move(typeName)) {}

  // A data member of T or of one of its base classes.
  template <class M, class C>
  requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
    return Add(std::move(name), &FieldTraits<M>::Type(), member);
  }
  // String members that name an asset file: checked against the content.
  template <class C>
  TypeBuilder& Sprite(std::string name, std::string C::*member) {
    return Add(std::move(name), &AssetPathType(AssetKind::Sprite), member);
  }
  template <class C>
  TypeBuilder& Clip(std::string name, std::string C::*member) {
    return Add(std::move(name), &AssetPathType(AssetKind::Clip), member);
  }
  template <class C>
  TypeBuilder& Font(std::string name, std::string C::*member) {
    return Add(std::move(name), &AssetPathType(AssetKind::Font), member);
  }

  // A field behind a getter and a setter, for classes that keep their data
  // private and act on changes: .Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize).
  template <class G, class S>
  TypeBuilder& Property(std::string name, G getter, S setter) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
    return Accessor<V>(std::move(name), getter, setter);
  }
  // The same with the value type named, for getters and setters that convert.
  template <class V, class G, class S>
  TypeBuilder& Accessor(std::string name, G getter, S setter) {
    content::Field f;
    f.name = std::move(name);
    f.type = &FieldTraits<V>::Type();
    f.access = [getter, setter](void* owner, const std::function<void(void*)>& write) {
      T& self = *static_cast<T*>(owner);
      V value = std::invoke(getter, std::as_const(self));
      write(&value);
      std::invoke(setter, self, std::move(value));
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  // A method that data may call (buttons, wired events, timeline events).
  template <class F>
  TypeBuilder& Method(std::string name, F method) {
    static_assert(std::is_base_of_v<Component, T>, "only components have wireable methods");
    Reflection::RegisterMethod<T>(typeName_, std::move(name), method);
    return *this;
  }

  // A check that validate runs on every component of this type it builds:
  // what is wrong with it as the content left it (a reference a rule needs
  // that is empty), or an empty string. The component never woke.
  TypeBuilder& Check(std::function<std::string(const T&)> check) {
    static_assert(std::is_base_of_v<Component, T>, "only components are checked");
    checks_.push_back([check = std::move(check)](const Component& c) {
      const T* self = dynamic_cast<const T*>(&c);
      return self ? check(*self) : std::string();
    });
    return *this;
  }

  // The type has an injection method (Construct or Constructor).
  TypeBuilder& Injected() {
    injected_ = true;
    return *this;
  }

  // Takes the fields already described for a base class.
  template <class B>
  TypeBuilder& Base(const std::vector<content::Field>& baseFields) {
    static_assert(std::is_base_of_v<B, T>);
    for (const content::Field& f : baseFields) {
      content::Field copy = f;
      auto toBase = [](void* owner) -> void* { return static_cast<B*>(static_cast<T*>(owner)); };
      if (f.address) copy.address = [inner = f.address, toBase](void* owner) { return inner(toBase(owner)); };
      if (f.access)
        copy.access = [inner = f.access, toBase](void* owner, const std::function<void(void*)>& write) {
          inner(toBase(owner), write);
        };
      fields_.push_back(std::move(copy));
    }
    return *this;
  }

  const std::string& typeName() const { return typeName_; }
  std::vector<content::Field>& fields() { return fields_; }
  std::vector<std::function<std::string(const Component&)>>& checks() { return checks_; }
  bool injected() const { return injected_; }

 private:
  template <class M, class C>
  TypeBuilder& Add(std::string name, const FieldType* type, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    content::Field f;
    f.name = std::move(name);
    f.type = type;
    f.address = [member](void* owner) -> void* { return &(static_cast<C&>(*static_cast<T*>(owner)).*member); };
    fields_.push_back(std::move(f));
    return *this;
  }

  std::string typeName_;
  std::vector<content::Field> fields_;
  std::vector<std::function<std::string(const Component&)>> checks_;
  bool injected_ = false;
};

template <class T>
concept SelfDescribing = requires(TypeBuilder<T>& b) {
  T::Describe(b);
};

// A record from a module that cannot describe itself (a plain struct of
// another library) is described by specialising this:
//   template <> struct RecordDescription<PhysicsMaterial2D> {
//     static void Describe(TypeBuilder<PhysicsMaterial2D>& d) { d.Field("friction", &PhysicsMaterial2D::friction); }
//   };
template <class R>
struct RecordDescription;

template <class R>
concept DescribedElsewhere = requires(TypeBuilder<R>& b) {
  RecordDescription<R>::Describe(b);
};

// Records (plain structs) that are described can be fields.
template <class R>
requires((SelfDescribing<R> || DescribedElsewhere<R>)&&!std::is_base_of_v<Component, R>) struct FieldTraits<R> {
  static const FieldType& Type() {
    static const std::vector<content::Field> members = [] {
      TypeBuilder<R> b("record");
      if constexpr (SelfDescribing<R>)
        R::Describe(b);
      else
        RecordDescription<R>::Describe(b);
      return std::move(b.fields());
    }();
    static const FieldType type = [] {
      FieldType t;
      t.kind = FieldKind::Record;
      t.name = "record";
      t.members = &members;
      return t;
    }();
    return type;
  }
};

}  // namespace bs::content

#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"

namespace bs::inject {

std::string TypeName(const std::type_info& type);
// The type's name from a template's signature, for a type that may be incomplete.
std::string NameInSignature(const char* signature);

// Hands a scene's single instances to the components that ask for them. Each
// component with dependencies overrides Component::Inject and calls
//   container.Call(this, &GameManager::Construct);
// and the container resolves every argument by its type.
class Container {
 public:
  explicit Container(Scene& scene) : scene_(scene) {}

  class Binding {
   public:
    // The one component of the type in the scene, inactive objects included.
    Binding& FromScene() {
      source_ = Source::Scene;
      return *this;
    }
    // A new object made from the template on first request; the instance is
    // the template's component of the bound type.
    Binding& FromNewTemplate(const ObjectTemplate* tmpl) {
      source_ = Source::Template;
      template_ = tmpl;
      return *this;
    }
    Binding& FromInstance(Component* instance) {
      source_ = Source::Instance;
      instance_ = instance;
      return *this;
    }
    // Resolve when the scene composes itself, not on first request.
    Binding& NonLazy() {
      eager_ = true;
      return *this;
    }

   private:
    friend class Container;
    enum class Source { Scene, Template, Instance };
    Source source_ = Source::Scene;
    const ObjectTemplate* template_ = nullptr;
    Ref<Component> instance_;
    bool resolved_ = false;
    bool eager_ = false;
    bool resolving_ = false;
    std::string name_;
    Component* (*find_)(Scene&) = nullptr;
    Component* (*cast_)(GameObject&) = nullptr;
    void* (*as_)(Component*) = nullptr;  // the component as the bound type
  };

  template <class T>
  Binding& Bind() {
    Binding& b = bindings_[KeyOf<T>()];
    b = Binding{};
    b.name_ = TypeName(typeid(T));
    // T may be an interface a component implements, hence the casts.
    b.find_ = [](Scene& s) -> Component* { return dynamic_cast<Component*>(s.FindObjectOfType<T>(true)); };
    b.cast_ = [](GameObject& o) -> Component* {
      std::vector<T*> found;
      o.GetComponentsInChildren(found, true);
      return found.empty() ? nullptr : dynamic_cast<Component*>(found.front());
    };
    b.as_ = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    order_.push_back(KeyOf<T>());
    return b;
  }

  // The bound instance, or null with an error line naming the type. T may be
  // incomplete where it is asked for: only the binding needs the whole class,
  // so that a folder can be handed what a folder above it defines.
  template <class T>
  T* Resolve() {
    return static_cast<T*>(ResolveKey(KeyOf<T>(), &NameOf<T>));
  }

  // Calls an injection method with every argument resolved from the bindings.
  template <class C, class... Deps>
  void Call(C* target, void (C::*method)(Deps*...)) {
    (target->*method)(Resolve<Deps>()...);
  }

  // Resolves the bindings marked NonLazy, in binding order.
  void ResolveEager();
  // Calls the injection method of every component of these objects.
  void InjectObjects(const std::vector<GameObject*>& objects);
  void InjectObject(GameObject& object);
  // Makes an object from a template and injects it before its creation hooks.
  GameObject& Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);

  Scene& scene() { return scene_; }

 private:
  using Key = const void*;
  // One address per type, complete or not (writable, so never merged with another).
  template <class T>
  struct KeyTag {
    static inline char id = 0;
  };
  template <class T>
  static Key KeyOf() {
    return &KeyTag<T>::id;
  }
  template <class T>
  static std::string NameOf() {
    return NameInSignature(__PRETTY_FUNCTION__);
  }

  // The bound instance as the bound type.
  void* ResolveKey(Key key, std::string (*name)());
  Component* ResolveComponent(Key key, std::string (*name)());

  Scene& scene_;
  std::unordered_map<Key, Binding> bindings_;
  std::vector<Key> order_;
};

// A component that makes a scene's bindings when the scene composes itself.
class Installer : public Component {
 public:
  virtual void InstallBindings(Container& container) = 0;
};

// Runs every installer of the scene, resolves the eager bindings and injects
// every object made so far, all before any creation hook runs.
void ComposeScene(Scene& scene, const std::vector<GameObject*>& objects);

}  // namespace bs::inject

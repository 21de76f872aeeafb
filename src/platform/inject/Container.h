#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"

namespace bs::inject {

std::string TypeName(const std::type_info& type);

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
    const std::type_info* type_ = nullptr;
    Component* (*find_)(Scene&) = nullptr;
    Component* (*cast_)(GameObject&) = nullptr;
  };

  template <class T>
  Binding& Bind() {
    Binding& b = bindings_[std::type_index(typeid(T))];
    b = Binding{};
    b.type_ = &typeid(T);
    // T may be an interface a component implements, hence the casts.
    b.find_ = [](Scene& s) -> Component* { return dynamic_cast<Component*>(s.FindObjectOfType<T>(true)); };
    b.cast_ = [](GameObject& o) -> Component* {
      std::vector<T*> found;
      o.GetComponentsInChildren(found, true);
      return found.empty() ? nullptr : dynamic_cast<Component*>(found.front());
    };
    order_.push_back(std::type_index(typeid(T)));
    return b;
  }

  // The bound instance, or null with an error line naming the type.
  template <class T>
  T* Resolve() {
    return dynamic_cast<T*>(ResolveType(typeid(T)));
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
  Component* ResolveType(const std::type_info& type);

  Scene& scene_;
  std::unordered_map<std::type_index, Binding> bindings_;
  std::vector<std::type_index> order_;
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

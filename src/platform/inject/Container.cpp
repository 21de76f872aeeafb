/*
 * Resolves components by type key and passes them to the objects of a scene. ComposeScene lets the
 * installers fill the bindings, then resolves the eager ones, then injects the objects. An
 * injection asks ResolveKey for each argument, which may build a template through Instantiate, and
 * that injects the new objects in turn, so resolving can re-enter itself.
 */
#include "platform/inject/Container.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace bs::inject {

// The demangler allocates its result with malloc, hence the free; if it fails, the mangled name is
// returned.
std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

// A signature ending in "[with T = Foo; ...]" or "[T = Foo]" yields "Foo": 4 is the length of "T =
// ". Without that marker the whole signature comes back.
std::string NameInSignature(const char* signature) {
  const std::string s = signature;
  const std::size_t at = s.find("T = ");
  if (at == std::string::npos) return s;
  const std::size_t end = s.find_first_of(";]", at);
  return s.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4);
}

// Resolve casts the void pointer straight to T*, so as_ must first convert the component to T,
// whose address can differ under multiple inheritance.
void* Container::ResolveKey(Key key, std::string (*name)()) {
  Component* c = ResolveComponent(key, name);
  return c ? bindings_[key].as_(c) : nullptr;
}

Component* Container::ResolveComponent(Key key, std::string (*name)()) {
  auto it = bindings_.find(key);
  if (it == bindings_.end()) {
    Log::Error("inject: no binding for " + name() + " in scene '" + scene_.name() + "'");
    return nullptr;
  }
  Binding& b = it->second;
  const std::string type = b.name_;
  if (b.resolved_) {
    if (Component* c = b.instance_.get()) return c;
    // The instance is gone (destroyed); look again rather than hand out a dead one.
    b.resolved_ = false;
  }
  // Only a template build sets this flag, since its objects are injected before the instance is
  // recorded. A request for the same type from within would otherwise build templates without end.
  if (b.resolving_) {
    Log::Error("inject: " + type + " depends on itself while being created");
    return nullptr;
  }
  Component* instance = nullptr;
  switch (b.source_) {
    case Binding::Source::Instance:
      instance = b.instance_.get();
      break;
    case Binding::Source::Scene:
      instance = b.find_(scene_);
      break;
    case Binding::Source::Template:
      if (!b.template_) {
        Log::Error("inject: the template bound for " + type + " is missing");
        return nullptr;
      }
      b.resolving_ = true;
      instance = b.cast_(Instantiate(*b.template_));
      // The map may have rehashed while the template's objects were injected.
      bindings_[key].resolving_ = false;
      break;
  }
  Binding& bound = bindings_[key];
  if (!instance) {
    Log::Error("inject: no instance of " + type + " in scene '" + scene_.name() + "'");
    return nullptr;
  }
  bound.instance_ = instance;
  bound.resolved_ = true;
  return instance;
}

void Container::ResolveEager() {
  for (std::size_t i = 0; i < order_.size(); ++i) {
    Binding& b = bindings_[order_[i]];
    // The null name is never called: each key in order_ has a binding. A type bound twice is
    // listed twice, and the second pass returns the instance already resolved.
    if (b.eager_) ResolveComponent(order_[i], nullptr);
  }
}

void Container::InjectObject(GameObject& object) {
  for (std::size_t i = 0; i < object.components().size(); ++i) object.components()[i]->Inject(*this);
}

void Container::InjectObjects(const std::vector<GameObject*>& objects) {
  for (GameObject* o : objects) InjectObject(*o);
}

GameObject& Container::Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
  // Opened before Build so that it collects the objects built, and still open while they are
  // injected.
  Scene::ConstructionScope scope(scene_);
  GameObject& root = tmpl.Build(scene_, parent);
  InjectObjects(scope.CreatedObjects());
  return root;
}

void ComposeScene(Scene& scene, const std::vector<GameObject*>& objects) {
  Container& container = scene.container();
  for (GameObject* o : objects)
    for (std::size_t i = 0; i < o->components().size(); ++i)
      if (auto* installer = dynamic_cast<Installer*>(o->components()[i].get())) installer->InstallBindings(container);
  // Waits until every installer has run, so an eager binding can depend on one made by a later
  // installer.
  container.ResolveEager();
  container.InjectObjects(objects);
}

}  // namespace bs::inject

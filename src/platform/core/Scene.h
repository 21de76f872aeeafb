#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"

namespace bs {

namespace inject {
class Container;
}

// A scene owns its objects and, through them, their components and routines.
// Destroying the scene ends all of them with their disabling and destruction hooks.
class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  // What a level's map says of the level as a whole, beyond what the loader
  // reads itself (whether its idea is timing): by name, as text, for tools.
  void SetMapProperty(std::string name, std::string value);
  const std::string* MapProperty(std::string_view name) const;

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Builds a copy of the template under `parent` and runs its creation hooks.
  // Nothing is injected: use the scene's container for that.
  GameObject& Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);
  GameObject& Instantiate(const ObjectTemplate& tmpl, Vec3 position, float rotation, Transform* parent = nullptr);

  // Deferred to the end of the frame; routines end at once.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Runs the pending destroys (the engine does this once per frame).
  void FlushDestroyed();

  GameObject* FindObject(std::string_view name, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_) {
      if (c->destroyed_ || (!includeInactive && !c->gameObject().activeInHierarchy())) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  // The first live T that `match` accepts: nothing is gathered, so a look
  // made every few frames takes nothing from the heap.
  template <class T, class Match>
  T* FindObjectOfType(Match&& match, bool includeInactive = false) const {
    for (Component* c : components_) {
      if (c->destroyed_ || (!includeInactive && !c->gameObject().activeInHierarchy())) continue;
      if (auto* t = dynamic_cast<T*>(c); t && match(*t)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (c->destroyed_ || (!includeInactive && !c->gameObject().activeInHierarchy())) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  std::vector<GameObject*> RootObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  const std::vector<Component*>& components() const { return components_; }

  inject::Container& container();

  // While a construction scope is open, new objects get no hooks; when the
  // outermost scope closes, the objects made inside are awoken and enabled in
  // creation order. Scene loading and template instantiation use it so that
  // fields and injection are in place before Awake.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Scene& scene);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
    // Objects created since this scope opened.
    std::vector<GameObject*> CreatedObjects() const;
    // For a build that failed: what was made gets no hooks when the scope closes.
    void Abandon();

   private:
    Scene& scene_;
    std::size_t firstCreated_;
  };
  bool constructing() const { return constructionDepth_ > 0; }

  // Engine side: frame phases over this scene's components.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();

  // Hooks for object activation (used by GameObject and Component).
  void ActivateSubtree(GameObject& root);
  void DeactivateSubtree(GameObject& root);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void Register(Component& c);
  // Moves a root object with its subtree into another scene.
  void MoveRootTo(GameObject& root, Scene& target);

 private:
  void EndConstruction();
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
  void Unlink(GameObject& object);

  std::string name_;
  std::vector<std::pair<std::string, std::string>> mapProperties_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // For each of FixedUpdate, Update and LateUpdate: the components whose class
  // has it, in creation order, so that each frame loop visits only those.
  std::vector<Component*> hooked_[3];
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> constructed_;  // made inside the open construction scope
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::unique_ptr<inject::Container> container_;
  int constructionDepth_ = 0;
};

}  // namespace bs

/*
 * Owns the scene's objects and decides when their components' hooks run. A registered component
 * gets Awake and OnEnable from EnableComponent, then waits in pendingStart_ for Start, and only
 * after that do the three update walks call it. While a ConstructionScope is open, new objects
 * collect in constructed_ and their hooks wait until the outermost scope closes. Destroying takes
 * two steps: Destroy marks and queues, FlushDestroyed runs the last hooks and frees the memory.
 * The component lists hold plain pointers, so they must be cleaned before the owning objects go.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/inject/Container.h"

namespace bs {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

void Scene::SetMapProperty(std::string name, std::string value) {
  for (auto& [key, text] : mapProperties_)
    if (key == name) {
      text = std::move(value);
      return;
    }
  mapProperties_.emplace_back(std::move(name), std::move(value));
}

const std::string* Scene::MapProperty(std::string_view name) const {
  for (const auto& [key, text] : mapProperties_)
    if (key == name) return &text;
  return nullptr;
}

Scene::~Scene() {
  // Disabling hooks first, then destruction hooks, as for a destroyed object;
  // objects made by these hooks are torn down with the rest.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    c.StopAllRoutines();
    c.CancelInvoke();
    if (c.enabledCalled_) {
      // Cleared before the hook, so that a hook leading back to DisableComponent does not run
      // OnDisable twice.
      c.enabledCalled_ = false;
      c.OnDisable();
    }
  }
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    c.EndRoutinesForGood();
    // A component that never woke gets no OnDestroy.
    if (c.awoken_ && !c.destroyed_) {
      c.destroyed_ = true;
      c.OnDestroy();
    }
  }
  // The plain pointers go before objects_, which frees what they point to; the container is still
  // there while the objects are torn down.
  components_.clear();
  for (auto& list : hooked_) list.clear();
  pendingStart_.clear();
  objects_.clear();
  container_.reset();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  // An object belongs to the scene of its parent, so a parent from elsewhere hands the call to its
  // own scene.
  if (parent && &parent->gameObject().scene() != this)
    return parent->gameObject().scene().CreateObject(std::move(name), parent);
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent) object.transform().SetParent(parent, false);
  if (constructionDepth_ > 0) constructed_.push_back(&object);
  return object;
}

GameObject& Scene::Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
  // The scope closes after Build has returned but before the caller gets the object. Unless an
  // outer scope is open, Awake and OnEnable have therefore run by then.
  ConstructionScope scope(*this);
  return tmpl.Build(*this, parent);
}

GameObject& Scene::Instantiate(const ObjectTemplate& tmpl, Vec3 position, float rotation, Transform* parent) {
  ConstructionScope scope(*this);
  GameObject& object = tmpl.Build(*this, parent);
  // Placed while the scope is still open, so that Awake and OnEnable already see the final
  // position and rotation.
  object.transform().SetPosition(position);
  object.transform().SetRotation(rotation);
  return object;
}

namespace {
constexpr std::uint8_t kHookBits[3] = {1, 2, 4};  // Component's kHookFixedUpdate, kHookUpdate, kHookLateUpdate
}  // namespace

void Scene::Register(Component& c) {
  components_.push_back(&c);
  // List h belongs to bit h: hooks_ of 5 is 1 | 4, which puts the component in lists 0 and 2, for
  // FixedUpdate and LateUpdate.
  for (int h = 0; h < 3; ++h)
    if (c.hooks_ & kHookBits[h]) hooked_[h].push_back(&c);
  GameObject& owner = c.gameObject();
  if (constructionDepth_ > 0) {
    // A component added to an older object inside a scope waits for the scope too.
    if (std::find(constructed_.begin(), constructed_.end(), &owner) == constructed_.end())
      constructed_.push_back(&owner);
    return;
  }
  // A component of an inactive object stays unawoken until ActivateSubtree reaches it.
  if (owner.activeInHierarchy()) EnableComponent(c);
}

void Scene::EnableComponent(Component& c) {
  if (c.destroyed_ || !c.gameObject().activeInHierarchy()) return;
  // Awake runs once and does not ask for enabled_: a switched-off component on an active object
  // still wakes.
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // The state is checked afresh because Awake may have disabled the component or deactivated its
  // object.
  if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && c.gameObject().activeInHierarchy()) {
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_) {
      // Keeps a component that is switched off and on again before its first frame from being
      // queued twice.
      c.startQueued_ = true;
      pendingStart_.push_back(&c);
    }
  }
}

void Scene::DisableComponent(Component& c) {
  // Pairs each OnDisable with an earlier OnEnable; a component that was not enabled is left alone.
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

void Scene::ActivateSubtree(GameObject& root) {
  if (!root.activeInHierarchy() || root.destroyed_) return;
  // An object still being built is left to EndConstruction, so its hooks do not run on a half-made
  // tree.
  if (constructionDepth_ > 0 && std::find(constructed_.begin(), constructed_.end(), &root) != constructed_.end())
    return;
  // Index loops: hooks may add components or children while we walk.
  for (std::size_t i = 0; i < root.components_.size(); ++i) EnableComponent(*root.components_[i]);
  auto& children = root.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    GameObject& child = children[i]->gameObject();
    // A child that is itself switched off stays inactive, and so does everything below it.
    if (child.activeSelf()) ActivateSubtree(child);
  }
}

void Scene::DeactivateSubtree(GameObject& root) {
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    Component& c = *root.components_[i];
    // Only routines are stopped along with this; CancelInvoke is left to destruction.
    DisableComponent(c);
    c.StopAllRoutines();
  }
  auto& children = root.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    GameObject& child = children[i]->gameObject();
    if (child.activeSelf()) DeactivateSubtree(child);
  }
}

// Scopes share one list, and firstCreated_ marks where this one's part begins: opened with 4
// entries present, it covers index 4 onwards.
Scene::ConstructionScope::ConstructionScope(Scene& scene) : scene_(scene), firstCreated_(scene.constructed_.size()) {
  ++scene_.constructionDepth_;
}

Scene::ConstructionScope::~ConstructionScope() {
  // Closing an inner scope only takes the depth from 2 to 1. At 0 the hooks run, and as the depth
  // is already 0 by then, objects which those hooks create are no longer held back.
  if (--scene_.constructionDepth_ == 0) scene_.EndConstruction();
}

std::vector<GameObject*> Scene::ConstructionScope::CreatedObjects() const {
  // Good only while the scope is open, as EndConstruction empties the list. It can include an
  // older object that was given a component inside the scope.
  return {scene_.constructed_.begin() + static_cast<std::ptrdiff_t>(firstCreated_), scene_.constructed_.end()};
}

// Drops this scope's entries, so closing it runs no hooks for them, and keeps those of the outer
// scopes. The objects themselves stay in the scene.
void Scene::ConstructionScope::Abandon() { scene_.constructed_.resize(firstCreated_); }

void Scene::EndConstruction() {
  // Copied into Refs and cleared first, because a hook may open a new scope that fills
  // constructed_ again, or may destroy an object further down the list.
  std::vector<Ref<GameObject>> made(constructed_.begin(), constructed_.end());
  constructed_.clear();
  for (auto& ref : made) {
    GameObject* object = ref.get();
    if (!object || object->destroyed_ || !object->activeInHierarchy()) continue;
    for (std::size_t i = 0; i < object->components_.size(); ++i) EnableComponent(*object->components_[i]);
  }
}

void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  // Parents come before their children, and the walks in FlushDestroyed keep that order.
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

void Scene::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree) {
    // The whole subtree is marked at once, so FindObject and RunPendingStarts pass over it before
    // the flush. The components' own destroyed_ stays false, since the flush still owes them
    // OnDisable and OnDestroy.
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      c->EndRoutinesForGood();
      c->CancelInvoke();
    }
  }
  destroyQueue_.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.EndRoutinesForGood();
  component.CancelInvoke();
  // The component is not marked yet, so a second call queues it again; the flush drops the repeat
  // when it checks destroyed_.
  componentDestroyQueue_.push_back(&component);
}

void Scene::FlushDestroyed() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
  std::vector<GameObject*> doomedObjects;
  std::vector<Component*> doomedComponents;
  // Hooks may destroy more; keep going until the queues stay empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Taken out of the member first, so that hooks can queue more without disturbing this walk;
    // the outer loop picks those up.
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : objects) {
      GameObject* root = ref.get();
      if (!root) continue;
      std::vector<GameObject*> subtree;
      CollectSubtree(*root, subtree);
      for (GameObject* o : subtree)
        if (o->activeInHierarchy())
          for (std::size_t i = 0; i < o->components_.size(); ++i) DisableComponent(*o->components_[i]);
      // A second walk, so that the whole subtree has had OnDisable before the first OnDestroy.
      for (GameObject* o : subtree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
          Component& c = *o->components_[i];
          if (c.destroyed_) continue;
          c.destroyed_ = true;
          if (c.awoken_) c.OnDestroy();
        }
      // Once a child destroyed earlier is out of its parent's list, a later flush of that parent
      // does not collect it a second time.
      Unlink(*root);
      doomedObjects.insert(doomedObjects.end(), subtree.begin(), subtree.end());
    }
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c || c->destroyed_) continue;
      DisableComponent(*c);
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
      doomedComponents.push_back(c);
    }
  }
  auto gone = [](Component* c) { return c->destroyed_; };
  // Memory is released only after the last hook has run, and these lists let go of their pointers
  // first. Then the single components are freed through their owners, and finally the objects with
  // all they still hold.
  components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
  for (auto& list : hooked_) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone), pendingStart_.end());
  for (Component* c : doomedComponents) {
    auto& list = c->owner_->components_;
    if (c->owner_->destroyed_) continue;  // goes with its object below
    list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                 objects_.end());
}

void Scene::Unlink(GameObject& object) {
  Transform* parent = object.transform().parent();
  if (!parent) return;
  auto& siblings = const_cast<std::vector<Transform*>&>(parent->children());
  // Edits only the parent's list; the object's own parent pointer stays as it was.
  siblings.erase(std::find(siblings.begin(), siblings.end(), &object.transform()));
}

GameObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
  // With several objects of one name, the first in list order wins.
  for (auto& o : objects_) {
    if (o->destroyed_ || o->name() != name) continue;
    if (includeInactive || o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->destroyed_) roots.push_back(o.get());
  return roots;
}

// Moves the tree without running hooks, so enabled and started states carry over. The parent link
// is not touched, so the object should be a root, and the whole tree must belong to this scene, as
// the searches below expect to find each entry.
void Scene::MoveRootTo(GameObject& root, Scene& target) {
  if (&target == this) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* o : subtree) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
    // Only ownership moves: the object keeps its address, so Refs and plain pointers to it stay
    // good.
    target.objects_.push_back(std::move(*it));
    objects_.erase(it);
    o->scene_ = &target;
    for (auto& c : o->components_) {
      components_.erase(std::find(components_.begin(), components_.end(), c.get()));
      target.components_.push_back(c.get());
      for (int h = 0; h < 3; ++h) {
        if (!(c->hooks_ & kHookBits[h])) continue;
        hooked_[h].erase(std::find(hooked_[h].begin(), hooked_[h].end(), c.get()));
        target.hooked_[h].push_back(c.get());
      }
      auto pending = std::find(pendingStart_.begin(), pendingStart_.end(), c.get());
      if (pending != pendingStart_.end()) {
        // A Start still owed is handed over, so it runs in the target scene.
        pendingStart_.erase(pending);
        target.pendingStart_.push_back(c.get());
      }
    }
  }
}

inject::Container& Scene::container() {
  // Made on the first request, and the same one is returned until the scene ends.
  if (!container_) container_ = std::make_unique<inject::Container>(*this);
  return *container_;
}

void Scene::RunPendingStarts() {
  // The size is read on each pass, so components that a Start hook enables get their own Start in
  // this same run.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // Cleared even when Start is skipped, so that a component disabled in the meantime can be
    // queued again when next enabled.
    c->startQueued_ = false;
    // An object destroyed before its first frame never starts.
    if (c->destroyed_ || c->started_ || !c->enabledCalled_ || c->gameObject().isDestroyed()) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void Scene::RunFixedUpdate() {
  const auto& list = hooked_[0];
  // The count is fixed up front: with 5 entries, a sixth added by a hook waits for the next walk.
  // Indexing survives the list growing but not shrinking, so FlushDestroyed must not run from
  // inside a walk.
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    if (c->started_ && c->enabledCalled_ && !c->destroyed_) c->FixedUpdate();
  }
}

void Scene::RunUpdate() {
  const auto& list = hooked_[1];
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    // Being in the list is not enough: without a Start behind it, a component gets no Update.
    if (c->started_ && c->enabledCalled_ && !c->destroyed_) c->Update();
  }
}

void Scene::RunLateUpdate() {
  const auto& list = hooked_[2];
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    // The flags are read right at the call, so a component switched off by an earlier one in this
    // walk is passed over.
    if (c->started_ && c->enabledCalled_ && !c->destroyed_) c->LateUpdate();
  }
}

}  // namespace bs

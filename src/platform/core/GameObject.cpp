/*
 * Keeps a scene object's own state and tells its scene when that state matters to others. Being
 * active depends on the whole chain of parents, so SetActive and OnParentChanged both compare the
 * state before and after a change, and have the scene activate or deactivate the subtree only when
 * the result differs. Components are owned here but registered with the scene as they are
 * attached.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace bs {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
  // An undeclared tag is logged and the old tag stays.
  if (!ProjectSettings::IsTag(tag)) {
    Log::Error("Tag: " + tag + " is not defined.");
    return;
  }
  tag_ = std::move(tag);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= ProjectSettings::kLayerCount) {
    Log::Error("layer " + std::to_string(layer) + " of '" + name_ + "' is out of range");
    return;
  }
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
  // The walk starts at the object itself and ends at the root; a single inactive link makes the
  // answer false.
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // This must be read before the flag changes. Under an inactive parent both readings are false,
  // so the flag is stored but the scene is not called.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  if (was == now) return;
  if (now)
    scene_->ActivateSubtree(*this);
  else
    scene_->DeactivateSubtree(*this);
}

// The caller passes the earlier state because the new parent is already in place here, and the old
// state can no longer be worked out.
void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
  Transform* parent = transform_.parent();
  if (parent && &parent->gameObject().scene() != scene_) {
    // Only roots move between scenes; take the object out of its old parent's
    // scene before adopting the new parent's.
    scene_->MoveRootTo(*this, parent->gameObject().scene());
  }
  bool now = activeInHierarchy();
  if (wasActiveInHierarchy == now) return;
  if (now)
    scene_->ActivateSubtree(*this);
  else
    scene_->DeactivateSubtree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // The reference stays valid after the move below, since only the owning pointer moves. The owner
  // is set and the component stored before Register, so the scene receives one that is fully
  // attached.
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  scene_->Register(c);
}

GameObject* GameObject::Find(std::string_view name) {
  for (Scene* scene : SceneManager::LoadedScenes())
    if (GameObject* found = scene->FindObject(name)) return found;
  return nullptr;
}

}  // namespace bs

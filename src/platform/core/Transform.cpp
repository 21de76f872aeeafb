/*
 * Derives world placement by walking up the parent chain on each call and stores only local
 * values, so moving a parent needs no update of its children. The setters convert a world value
 * back through the current parent. Parent and child links mirror each other, and SetParent changes
 * both sides together.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bs {

Affine2 Transform::LocalToWorld() const {
  Affine2 local = Affine2::TRS(localPosition_.xy(), localRotation_, localScale_.xy());
  return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
  Vec2 p = parent_ ? parent_->TransformPoint(localPosition_.xy()) : localPosition_.xy();
  // Depth is simply added up the chain; parent rotation and scale affect only x and y.
  float z = parent_ ? parent_->position().z + localPosition_.z : localPosition_.z;
  return {p, z};
}

void Transform::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  Vec2 local = parent_->InverseTransformPoint(world.xy());
  localPosition_ = {local, world.z - parent_->position().z};
}

float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

void Transform::SetRotation(float worldDegrees) {
  localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const { return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_; }

// Applies rotation only, so scale and mirroring do not change the result: at 90 degrees, (1, 0)
// becomes about (0, 1).
Vec2 Transform::TransformDirection(Vec2 local) const {
  float r = rotation() * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {c * local.x - s * local.y, s * local.x + c * local.y};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    Log::Error("cannot parent '" + gameObject().name() + "' under its own descendant '" +
               newParent->gameObject().name() + "'");
    return;
  }
  // World values have to be read while the old parent is still linked, since they are derived from
  // it.
  Vec3 worldPos = position();
  float worldRot = rotation();
  Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  bool wasActive = gameObject().activeInHierarchy();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // Divides out the new parent's scale: world scale 2 under a parent scale of 4 gives local 0.5.
    // A zero parent scale has no inverse, so the world value is kept.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  // Runs last, once links and placement are final; wasActive was read under the old parent so that
  // the two states can be compared.
  gameObject().OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child with a matching name wins and there is no backtracking: if two children are
    // called "a" and only the second has a "b", "a/b" gives null. An empty path returns this
    // transform.
    for (Transform* c : current->children_) {
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  s.push_back(this);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace bs

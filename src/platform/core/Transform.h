#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace bs {

class GameObject;

// Placement of a scene object: local position (with z for draw depth),
// rotation about z in degrees, local scale (negative x mirrors), and its place
// in the hierarchy. World values are derived from the parent chain on demand.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;

  Affine2 LocalToWorld() const;
  Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
  Vec2 TransformDirection(Vec2 local) const;
  Vec2 right() const { return TransformDirection({1, 0}); }
  Vec2 up() const { return TransformDirection({0, 1}); }
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

  Transform* parent() const { return parent_; }
  // Keeps the world placement unless told otherwise. Refuses cycles.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  Transform* root();
  bool IsChildOf(const Transform& other) const;

 private:
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace bs

#pragma once

#include <functional>
#include <string>

namespace bs {

class GameObject;
class Scene;
class Transform;

// A stored object description from which scene objects are made (pool items,
// effects, bullets). Build creates the tree with its field values while the
// scene holds back hooks; the scene runs injection and the creation hooks after.
class ObjectTemplate {
 public:
  virtual ~ObjectTemplate() = default;
  virtual const std::string& name() const = 0;
  virtual GameObject& Build(Scene& scene, Transform* parent) const = 0;
};

// A template written in code, for tests and tools.
class CodeTemplate final : public ObjectTemplate {
 public:
  using Builder = std::function<GameObject&(Scene&, Transform*)>;
  CodeTemplate(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& name() const override { return name_; }
  GameObject& Build(Scene& scene, Transform* parent) const override { return build_(scene, parent); }

 private:
  std::string name_;
  Builder build_;
};

}  // namespace bs

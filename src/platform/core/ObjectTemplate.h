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
  // The tag of the root object, known without building it (pools ask by tag).
  virtual const std::string& tag() const = 0;
  // Whether the root object is made active, known without building it.
  virtual bool storedActive() const { return true; }
  virtual GameObject& Build(Scene& scene, Transform* parent) const = 0;
};

// A template written in code, for tests and tools.
class CodeTemplate final : public ObjectTemplate {
 public:
  using Builder = std::function<GameObject&(Scene&, Transform*)>;
  CodeTemplate(std::string name, Builder build, std::string tag = "Untagged")
      : name_(std::move(name)), tag_(std::move(tag)), build_(std::move(build)) {}
  const std::string& name() const override { return name_; }
  const std::string& tag() const override { return tag_; }
  GameObject& Build(Scene& scene, Transform* parent) const override { return build_(scene, parent); }

 private:
  std::string name_;
  std::string tag_;
  Builder build_;
};

}  // namespace bs

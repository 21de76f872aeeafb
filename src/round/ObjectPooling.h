#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"

namespace bs::inject {
class Container;
}

namespace KX {

// One configuration row of the pool.
struct PoolItem {
  const bs::ObjectTemplate* template_ = nullptr;  // what the pool holds; also its key
  int quantity = 0;                               // instances made before play
  bool shouldExpand = false;                      // may grow when all are in use
};

// Makes, before play, the objects a round shows and hides over and over, and
// hands them out by template or by tag. An object goes back by deactivating.
class ObjectPooling : public bs::Component {
 public:
  std::vector<PoolItem> poolItems;

  void Inject(bs::inject::Container& container) override { diContainer = &container; }
  void Start() override { InitializePools(); }

  // A free instance of the template, already activated, or null.
  bs::GameObject* GetPooledObject(const bs::ObjectTemplate* tmpl);
  // A free pooled object with the tag, already activated, or null.
  bs::GameObject* ActivatePooledObjectByTag(std::string_view tag);
  // Whether any pooled object with the tag is out of the pool (in use).
  bool AnyInUseWithTag(std::string_view tag) const;
  // An effect shown at `at`: a free instance from the pool when it keeps the
  // template (it comes back as its Lifetime runs out), else a copy that is
  // destroyed once its Lifetime has run out.
  static bs::GameObject& ShowEffect(ObjectPooling* pool, bs::Scene& scene, const bs::ObjectTemplate& tmpl, bs::Vec3 at);

  // Instances of each template in creation order, pools in storing order.
  using Pool = std::pair<const bs::ObjectTemplate*, std::vector<bs::Ref<bs::GameObject>>>;
  std::vector<Pool> pools;
  std::vector<std::pair<const bs::ObjectTemplate*, bool>> expandability;

 private:
  void InitializePools();
  bs::GameObject* ExpandPool(const bs::ObjectTemplate* tmpl);
  std::vector<bs::Ref<bs::GameObject>>* FindPool(const bs::ObjectTemplate* tmpl);
  bool* FindExpandability(const bs::ObjectTemplate* tmpl);
  bs::GameObject* MakeInstance(const bs::ObjectTemplate& tmpl, bool injected);

  bs::inject::Container* diContainer = nullptr;
};

}  // namespace KX

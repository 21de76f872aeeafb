/*
 * Builds one list of inactive instances per template in Start and lends them out by activating
 * them. Whether an instance is free is read from its active state alone, so no list of borrowed
 * objects is kept. Lookups by template or by tag take the first free instance and, where the row
 * allows it, grow the pool by one when none is left. ShowEffect also works without a pool, by
 * making a copy that destroys itself.
 */
#include "round/ObjectPooling.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/inject/Container.h"
#include "platform/render/Lifetime.h"

namespace KX {
namespace {
std::string NameOf(const bs::ObjectTemplate* tmpl) { return tmpl ? tmpl->name() : std::string("(none)"); }
}  // namespace

// Templates are matched by address, not by name or content. The result points into `pools`, so
// adding a pool can leave it dangling.
std::vector<bs::Ref<bs::GameObject>>* ObjectPooling::FindPool(const bs::ObjectTemplate* tmpl) {
  for (auto& [key, list] : pools)
    if (key == tmpl) return &list;
  return nullptr;
}

bool* ObjectPooling::FindExpandability(const bs::ObjectTemplate* tmpl) {
  for (auto& [key, flag] : expandability)
    if (key == tmpl) return &flag;
  return nullptr;
}

// Every instance starts inactive, which is what marks it as free; callers that lend it out at once
// activate it themselves. With `injected` false, or before a container is set, the copy comes
// straight from the scene.
bs::GameObject* ObjectPooling::MakeInstance(const bs::ObjectTemplate& tmpl, bool injected) {
  bs::Scene& scene = gameObject().scene();
  bs::GameObject& instance = injected && diContainer ? diContainer->Instantiate(tmpl) : scene.Instantiate(tmpl);
  instance.SetActive(false);
  return &instance;
}

void ObjectPooling::InitializePools() {
  for (const PoolItem& item : poolItems) {
    if (!item.template_) {
      bs::Log::Error("pool row without a template on '" + gameObject().name() + "' skipped");
      continue;
    }
    std::vector<bs::Ref<bs::GameObject>> list;
    // A quantity of 0 still registers an empty pool, and growing needs that: both growth paths
    // give up when the template has no list.
    for (int i = 0; i < item.quantity; ++i) list.emplace_back(MakeInstance(*item.template_, true));
    // A template named twice keeps the later row, in the earlier row's place.
    if (auto* existing = FindPool(item.template_))
      *existing = std::move(list);
    else
      pools.emplace_back(item.template_, std::move(list));
    if (bool* flag = FindExpandability(item.template_))
      *flag = item.shouldExpand;
    else
      expandability.emplace_back(item.template_, item.shouldExpand);
  }
}

bs::GameObject* ObjectPooling::GetPooledObject(const bs::ObjectTemplate* tmpl) {
  auto* list = FindPool(tmpl);
  if (list) {
    for (auto& ref : *list) {
      bs::GameObject* o = ref.get();
      if (o && !o->activeInHierarchy()) {
        o->SetActive(true);
        return o;
      }
    }
    // The new instance joins the list for good: a pool of 2 with both in use becomes 3 and later
    // reuses all three.
    if (bool* grows = FindExpandability(tmpl); grows && *grows) {
      bs::GameObject* o = MakeInstance(*tmpl, false);
      list->emplace_back(o);
      o->SetActive(true);
      return o;
    }
  }
  bs::Log::Warning("No pool found for prefab: " + NameOf(tmpl) + ", or pool cannot expand.");
  return nullptr;
}

bs::GameObject* ObjectPooling::ActivatePooledObjectByTag(std::string_view tag) {
  for (auto& [key, list] : pools) {
    for (auto& ref : list) {
      bs::GameObject* o = ref.get();
      if (o && !o->activeInHierarchy() && o->CompareTag(tag)) {
        o->SetActive(true);
        return o;
      }
    }
  }
  // Growth looks at the templates' own tags, because an empty pool has no instance to compare. The
  // first matching row in configuration order wins.
  for (const PoolItem& item : poolItems)
    if (item.shouldExpand && item.template_ && item.template_->tag() == tag) return ExpandPool(item.template_);
  bs::Log::Warning("No available inactive object found for tag: " + std::string(tag));
  return nullptr;
}

bool ObjectPooling::AnyInUseWithTag(std::string_view tag) const {
  for (const auto& [key, list] : pools)
    for (const auto& ref : list)
      if (const bs::GameObject* o = ref.get(); o && o->activeInHierarchy() && o->CompareTag(tag)) return true;
  return false;
}

bs::GameObject& ObjectPooling::ShowEffect(ObjectPooling* pool, bs::Scene& scene, const bs::ObjectTemplate& tmpl,
                                          bs::Vec3 at) {
  // Asking FindPool first keeps GetPooledObject from warning about a template this pool was never
  // meant to hold. A pool that is used up and may not grow also falls through to the copy.
  bs::GameObject* instance = pool && pool->FindPool(&tmpl) ? pool->GetPooledObject(&tmpl) : nullptr;
  if (!instance) {
    instance = &scene.Instantiate(tmpl, at, 0.0f);
    bs::Lifetime* lifetime = instance->GetComponent<bs::Lifetime>();
    if (!lifetime) lifetime = &instance->AddComponent<bs::Lifetime>();
    // No pool holds this copy, so it has to be destroyed at the end instead of waiting for reuse.
    lifetime->destroy = true;
  }
  instance->transform().SetPosition(at);
  instance->SetActive(true);
  return *instance;
}

bs::GameObject* ObjectPooling::ExpandPool(const bs::ObjectTemplate* tmpl) {
  auto* list = FindPool(tmpl);
  if (!list) {
    bs::Log::Error("Attempted to expand pool for " + NameOf(tmpl) + ", but no initial pool exists.");
    return nullptr;
  }
  bs::GameObject* o = MakeInstance(*tmpl, true);
  FindPool(tmpl)->emplace_back(o);
  o->SetActive(true);
  return o;
}

}  // namespace KX

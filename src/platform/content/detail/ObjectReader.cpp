/*
 * Turns parsed JSON object descriptions into scene objects. Read makes one object, either fresh in
 * the scene or from a template, and hands it to ApplyCommon, which sets its properties and
 * components and calls Read again for children. Templates go through Loader::BuildTemplate, which
 * starts a new ObjectReader on the template's own JSON, so the two recurse into each other under
 * separate depth limits. Problems are reported through the loader with their place in the file,
 * and the affected part is skipped, so one load can report several.
 */
#include "platform/content/detail/ObjectReader.h"

#include <algorithm>
#include <initializer_list>

namespace bs::content::detail {
namespace {

bool OneOf(const std::string& key, std::initializer_list<const char*> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// A missing z takes defaultZ, so [3, 0] with a default of 1 gives (3, 0, 1). One element that is
// not a number fails the whole vector, so callers never apply half of one.
std::optional<Vec3> ReadVec(const Json& v, float defaultZ) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3) return std::nullopt;
  auto x = AsFloat(v[0]), y = AsFloat(v[1]);
  auto z = v.size() == 3 ? AsFloat(v[2]) : std::optional<float>(defaultZ);
  if (!x || !y || !z) return std::nullopt;
  return Vec3{*x, *y, *z};
}

}  // namespace

GameObject* ObjectReader::Read(const Json& desc, Transform* parent, Scope scope, const std::string& at, int depth,
                               bool templateRoot, const std::string& defaultName) {
  // Depth counts from 0, so an object at exactly kMaxObjectDepth is still built. Each template's
  // root starts again at 0, which is why BuildTemplate keeps a limit of its own.
  if (depth > Loader::kMaxObjectDepth) {
    loader_.Error(file_, at, "objects are nested more than " + std::to_string(Loader::kMaxObjectDepth) + " deep");
    return nullptr;
  }
  if (!desc.is_object()) {
    loader_.Error(file_, at, "an object description must be an object, found " + KindOf(desc));
    return nullptr;
  }
  bool instance = desc.contains("template");
  // An unknown key is reported but does not stop the object from being built from the keys that
  // are known.
  for (auto& [key, value] : desc.items()) {
    bool known = OneOf(key, {"name", "tag", "layer", "active", "transform", "components", "children"}) ||
                 (instance && OneOf(key, {"template", "overrides"})) ||
                 (templateRoot && depth == 0 && key == "tiled");  // for the Tiled files' tool, not the game
    if (!known)
      loader_.Error(file_, Child(at, key),
                    key == "overrides" ? "only template instances have overrides" : "unknown key '" + key + "'");
  }

  GameObject* object = nullptr;
  if (instance) {
    const Json& name = desc["template"];
    const FileTemplate* tmpl = name.is_string() ? loader_.library.FindTemplate(name.get<std::string>()) : nullptr;
    if (!name.is_string())
      loader_.Error(file_, Child(at, "template"), "a template is named by a string, found " + KindOf(name));
    else if (!tmpl)
      loader_.Error(file_, Child(at, "template"), "no template named '" + name.get<std::string>() + "'");
    else
      object = loader_.BuildTemplate(*tmpl, parent, file_, Child(at, "template"));
    // Without its template there is nothing to change, so the instance's own components, children
    // and overrides are not read either.
    if (!object) return nullptr;
  } else {
    // The object is created under its final name where there is one. A name that is not a string
    // falls back to the default here without a message, because ApplyCommon reports it.
    std::string name = defaultName;
    if (desc.contains("name") && desc["name"].is_string()) name = desc["name"].get<std::string>();
    object = &loader_.scene.CreateObject(name, parent);
  }
  // Scope is passed by value, so the new root reaches this object's components and descendants but
  // not the caller's scope. It must be set before ApplyCommon, which passes the scope on.
  if (templateRoot) scope.root = object;
  loader_.diagnostics.NoteOrigin(object, file_, at);
  ApplyCommon(*object, desc, scope, at, instance, depth);
  return object;
}

// Applies the keys that plain objects, instances and override targets share. The order matters:
// children come before overrides, so an override's path can also reach a child added by the same
// description. The active flag comes last because SetActive runs hooks at once, and by then the
// components and children are in place.
void ObjectReader::ApplyCommon(GameObject& object, const Json& desc, const Scope& scope, const std::string& at,
                               bool instance, int depth) {
  if (desc.contains("name")) {
    const Json& name = desc["name"];
    if (!name.is_string())
      loader_.Error(file_, Child(at, "name"), "a name is a string, found " + KindOf(name));
    else
      object.SetName(name.get<std::string>());
  }
  if (desc.contains("tag")) loader_.SetTag(object, desc["tag"], file_, Child(at, "tag"));
  if (desc.contains("layer")) loader_.SetLayer(object, desc["layer"], file_, Child(at, "layer"));
  if (desc.contains("transform")) ReadTransform(object, desc["transform"], Child(at, "transform"));
  if (desc.contains("components")) ReadComponents(object, desc["components"], scope, Child(at, "components"), instance);
  if (desc.contains("children")) {
    const Json& children = desc["children"];
    if (!children.is_array()) {
      loader_.Error(file_, Child(at, "children"), "children are an array, found " + KindOf(children));
    } else {
      // Children are added beside those a template already made. A child that fails is reported by
      // Read and leaves its siblings unaffected.
      for (std::size_t i = 0; i < children.size(); ++i)
        Read(children[i], &object.transform(), scope, Child(Child(at, "children"), i), depth + 1);
    }
  }
  if (instance && desc.contains("overrides"))
    ReadOverrides(object, desc["overrides"], scope, Child(at, "overrides"), depth);
  if (desc.contains("active")) {
    const Json& active = desc["active"];
    if (!active.is_boolean())
      loader_.Error(file_, Child(at, "active"), "active is true or false, found " + Show(active));
    else
      object.SetActive(active.get<bool>());
  }
}

void ObjectReader::ReadTransform(GameObject& object, const Json& value, const std::string& at) {
  if (!value.is_object()) {
    loader_.Error(file_, at, "a transform is an object with position, rotation and scale, found " + KindOf(value));
    return;
  }
  Transform& t = object.transform();
  for (auto& [key, v] : value.items()) {
    std::string here = Child(at, key);
    if (key == "position") {
      // A position without z keeps the object's current one: an instance whose template put it at
      // z 5 lands at (3, 0, 5) when given [3, 0]. Scale below falls back to 1 instead, whatever
      // the template had.
      if (auto p = ReadVec(v, t.localPosition().z))
        t.SetLocalPosition(*p);
      else
        loader_.Error(file_, here, "expected [x, y] or [x, y, z], found " + Show(v));
    } else if (key == "rotation") {
      if (auto r = AsFloat(v))
        t.SetLocalRotation(*r);
      else
        loader_.Error(file_, here, "expected degrees, found " + Show(v));
    } else if (key == "scale") {
      if (auto s = ReadVec(v, 1))
        t.SetLocalScale(*s);
      else
        loader_.Error(file_, here, "expected [x, y] or [x, y, z], found " + Show(v));
    } else {
      loader_.Error(file_, here, "a transform has position, rotation and scale; not '" + key + "'");
    }
  }
}

// Each entry either changes an existing component or adds one. On a plain object no search is
// made, so two entries of one type add two components. On an instance they both address the first
// one, unless an index tells them apart.
void ObjectReader::ReadComponents(GameObject& object, const Json& list, const Scope& scope, const std::string& at,
                                  bool instance) {
  if (!list.is_array()) {
    loader_.Error(file_, at, "components are an array, found " + KindOf(list));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    std::string here = Child(at, i);
    if (!entry.is_object()) {
      loader_.Error(file_, here, "a component is an object {type, fields}, found " + KindOf(entry));
      continue;
    }
    bool bad = false;
    for (auto& [key, v] : entry.items())
      if (!OneOf(key, {"type", "fields", "index"})) {
        loader_.Error(file_, Child(here, key), "a component has type, fields and index; not '" + key + "'");
        bad = true;
      }
    // Unlike an unknown key on an object, one on a component drops the whole entry, after all its
    // keys have been checked.
    if (bad) continue;
    const ComponentType* type = loader_.FindComponentType(entry.value("type", Json()), file_, Child(here, "type"));
    if (!type) continue;
    const Reflection::TypeEntry* reflected = Reflection::FindType(type->name);
    // The index counts only components of this entry's type, from 0.
    int index = 0;
    if (entry.contains("index")) {
      auto n = AsInt(entry["index"]);
      if (!n || *n < 0 || *n > 1000) {
        loader_.Error(file_, Child(here, "index"), "index is a small whole number, found " + Show(entry["index"]));
        continue;
      }
      index = *n;
    }
    Component* component = nullptr;
    if (instance) {
      // On an instance, a listed component changes the one the template made.
      int seen = 0;
      // The count moves only on a match, since && skips seen++ for other types. With index 1, the
      // first match compares 0 and passes, and the second compares 1 and is taken.
      for (auto& c : object.components())
        if (reflected->is(*c) && seen++ == index) {
          component = c.get();
          break;
        }
    }
    if (!component) {
      // Only index 0 may add a component. A higher index means one that should already exist, so
      // it is an error rather than a silent addition.
      if (index > 0) {
        loader_.Error(file_, Child(here, "index"),
                      "'" + object.name() + "' has no " + type->name + " number " + std::to_string(index));
        continue;
      }
      component = reflected->add(object);
    }
    if (entry.contains("fields"))
      loader_.ApplyFields(*component, *type, entry["fields"], scope, file_, Child(here, "fields"));
  }
}

// Applies changes to objects inside an instance, in list order, so a later override sees what
// earlier ones did.
void ObjectReader::ReadOverrides(GameObject& root, const Json& list, const Scope& scope, const std::string& at,
                                 int depth) {
  if (!list.is_array()) {
    loader_.Error(file_, at, "overrides are an array, found " + KindOf(list));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    std::string here = Child(at, i);
    if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
      loader_.Error(file_, here, "an override is an object with a path");
      continue;
    }
    for (auto& [key, v] : entry.items())
      if (!OneOf(key, {"path", "name", "tag", "layer", "active", "transform", "components", "children"}))
        loader_.Error(
            file_, Child(here, key),
            "an override changes name, tag, layer, active, transform, components and children; not '" + key + "'");
    std::string path = entry["path"].get<std::string>();
    // An empty path or "." means the instance's own root; other paths are looked up from it.
    Transform* target = path.empty() || path == "." ? &root.transform() : root.transform().Find(path);
    if (!target) {
      loader_.Error(file_, Child(here, "path"), "no object '" + path + "' inside '" + root.name() + "'");
      continue;
    }
    Json rest = entry;
    rest.erase("path");
    // Passing true for instance makes the listed components change those the target already has,
    // as they do on the instance itself.
    ApplyCommon(target->gameObject(), rest, scope, here, true, depth + 1);
  }
}

// Builds one template under the given parent and returns its root, or null after reporting why.
// The instance's own changes are applied by Read only after this returns, so they come on top of a
// finished template.
GameObject* Loader::BuildTemplate(const FileTemplate& tmpl, Transform* parent, const std::string& file,
                                  const std::string& at) {
  // The stack holds the templates now being built, compared by address, so a cycle is caught
  // however many templates it passes through. If A holds B and B holds A, the message reads "A > B
  // > A".
  if (std::find(templateStack.begin(), templateStack.end(), &tmpl) != templateStack.end()) {
    std::string chain;
    for (const FileTemplate* t : templateStack) chain += t->name() + " > ";
    Error(file, at, "template '" + tmpl.name() + "' contains itself (" + chain + tmpl.name() + ")");
    return nullptr;
  }
  if (templateStack.size() >= static_cast<std::size_t>(kMaxTemplateDepth)) {
    Error(file, at, "templates are nested more than " + std::to_string(kMaxTemplateDepth) + " deep");
    return nullptr;
  }
  const ParsedFile& parsed = tmpl.Parsed();
  if (!parsed.json) {
    Error(file, at,
          "template '" + tmpl.name() + "' cannot be read: " +
              (parsed.problems.ok() ? std::string("unknown problem") : parsed.problems.problems().front().message));
    return nullptr;
  }
  // From here to the pop there must be no early return, or the template would stay on the stack
  // and its next use would be reported as a cycle.
  templateStack.push_back(&tmpl);
  // Entries already pending belong to the enclosing files. The mark lets ResolveFrom start at
  // those this template adds.
  std::size_t mark = pending.size();
  // The empty Scope keeps the instance's surroundings out of the template; Read then makes the
  // template's own root the scope. Errors inside are reported under the template's display name,
  // not the file that uses it.
  GameObject* root =
      ObjectReader(*this, tmpl.displayName()).Read(*parsed.json, parent, Scope{}, "", 0, true, tmpl.name());
  ResolveFrom(mark);
  templateStack.pop_back();
  return root;
}

}  // namespace bs::content::detail

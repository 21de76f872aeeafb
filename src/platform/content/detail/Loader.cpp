/*
 * Writes values from content JSON into component fields and plain records, and links them to
 * objects of the scene. It works in two phases: the Apply methods write plain values at once, but
 * queue object references, component references and event calls in `pending`; ResolveFrom later
 * looks up their targets and writes them. A queued entry keeps a FieldSite, a path of fields and
 * array indexes, instead of a bare address, so its place is found afresh when it resolves. Bad
 * data is reported with its file and location and its value is skipped, while the fields beside it
 * are still applied.
 */
#include "platform/content/detail/Loader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/core/AssetReader.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Fonts.h"

namespace bs::content::detail {
namespace {

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Ends the message about an unknown key, so that a misspelt name can be compared with the real
// ones: "its fields are speed, tint".
std::string FieldNames(const std::vector<Field>& fields) {
  if (fields.empty()) return "it has no data fields";
  std::string names = "its fields are ";
  for (std::size_t i = 0; i < fields.size(); ++i) names += (i ? ", " : "") + fields[i].name;
  return names;
}

// Reads two or three numbers, with at least `minCount` of them given; a part left out stays 0, so
// [4, 5] becomes (4, 5, 0). One part that is no float refuses the whole vector, so a caller never
// gets half of one.
std::optional<Vec3> ReadVector(const Json& v, int minCount) {
  float c[3] = {0, 0, 0};
  if (v.is_array()) {
    if (v.size() < static_cast<std::size_t>(minCount) || v.size() > 3) return std::nullopt;
    for (std::size_t i = 0; i < v.size(); ++i) {
      auto f = AsFloat(v[i]);
      if (!f) return std::nullopt;
      c[i] = *f;
    }
    return Vec3{c[0], c[1], c[2]};
  }
  if (v.is_object()) {
    // Tiled writes vectors as classes with x, y (and z) members.
    const char* names[3] = {"x", "y", "z"};
    int found = 0;
    for (auto& [key, value] : v.items()) {
      // A key other than x, y or z gets -1 and refuses the object, which catches a misspelt member
      // instead of leaving its part at 0.
      int i = key == "x" ? 0 : key == "y" ? 1 : key == "z" ? 2 : -1;
      auto f = i >= 0 ? AsFloat(value) : std::nullopt;
      if (!f) return std::nullopt;
      c[i] = *f;
      ++found;
    }
    (void)names;
    if (found < minCount) return std::nullopt;
    return Vec3{c[0], c[1], c[2]};
  }
  return std::nullopt;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#AARRGGBB" (the order Tiled writes), or [r, g, b(, a)] from 0 to 1.
std::optional<Color> ReadColor(const Json& v) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    // Seven characters are '#' and three bytes, nine are '#' and four. This check also keeps the
    // pairs read below inside the string.
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    std::vector<float> bytes;
    for (std::size_t i = 1; i + 1 < s.size() + 1; i += 2) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes.push_back(static_cast<float>(hi * 16 + lo) / 255.0f);
    }
    // Three bytes are an opaque color. With four the first is alpha and moves to the end:
    // "#80FF0000" gives the bytes 128, 255, 0, 0 and so red 1, green 0, blue 0 and alpha 128/255,
    // about 0.5.
    if (bytes.size() == 3) return Color{bytes[0], bytes[1], bytes[2], 1};
    return Color{bytes[1], bytes[2], bytes[3], bytes[0]};
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Alpha starts at 1, so [r, g, b] is opaque.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
      auto f = AsFloat(v[i]);
      if (!f || *f < 0 || *f > 1) return std::nullopt;
      c[i] = *f;
    }
    return Color{c[0], c[1], c[2], c[3]};
  }
  return std::nullopt;
}

// Names sorted as numbers where they are numbers: "2" before "10".
bool NaturalLess(const std::string& a, const std::string& b) {
  // A name counts as a number when strtol consumes it to its end: "10" does, "2b" does not.
  // Numbers come before other names, which are compared as text; without that fixed rule for mixed
  // pairs the order would not be consistent enough for std::sort.
  char* endA = nullptr;
  char* endB = nullptr;
  long na = std::strtol(a.c_str(), &endA, 10), nb = std::strtol(b.c_str(), &endB, 10);
  bool numA = !a.empty() && *endA == '\0', numB = !b.empty() && *endB == '\0';
  if (numA && numB) return na < nb;
  if (numA != numB) return numA;
  return a < b;
}

}  // namespace

std::string CppTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with free and not
  // delete. When it fails, the raw name from type_info is used; free accepts the null pointer.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

// Follows the path to the address of the value, starting at `raw` if set and otherwise at the
// component. Returns null when the component is gone, an index is past the end of its array, or a
// field on the way has no address function. The address holds just for the moment: resizing an
// array on the path can move what it points to, so keep the site and not the result.
void* FieldSite::Resolve() const {
  void* at = raw;
  if (!at) {
    Component* c = component.get();
    if (!c || !self) return nullptr;
    at = self(*c);
  }
  for (const FieldStep& step : steps) {
    if (!at) return nullptr;
    if (step.field) {
      if (!step.field->address) return nullptr;
      at = step.field->address(at);
    } else {
      // The size is asked anew each time, because the array may have been resized since the site
      // was made.
      if (step.index >= step.array->size(at)) return nullptr;
      at = step.array->at(at, step.index);
    }
  }
  return at;
}

// Starts like Resolve, but can also pass fields that are reached through `access`, which have no
// address to hand out. Returns whether `write` ran; false means that the place no longer exists.
bool FieldSite::Write(const std::function<void(void*)>& write) const {
  void* at = raw;
  if (!at) {
    Component* c = component.get();
    if (!c || !self) return false;
    at = self(*c);
  }
  return WalkFrom(at, 0, write);
}

// Walks the steps from `first` on. At a field with `access` the rest of the path is walked inside
// the callback, by recursion, because the value handed over is good only during that call. For a
// path of a setter field and then index 2, the callback receives the array and the inner call
// starts at step 1.
bool FieldSite::WalkFrom(void* at, std::size_t first, const std::function<void(void*)>& write) const {
  for (std::size_t i = first; i < steps.size(); ++i) {
    const FieldStep& step = steps[i];
    if (!at) return false;
    if (step.field && step.field->access) {
      // Stays false if the callback is not called or the path breaks off further in, so the result
      // tells whether the value was really written.
      bool done = false;
      step.field->access(at, [&](void* value) { done = WalkFrom(value, i + 1, write); });
      return done;
    }
    if (step.field) {
      at = step.field->address(at);
    } else {
      if (step.index >= step.array->size(at)) return false;
      at = step.array->at(at, step.index);
    }
  }
  if (!at) return false;
  write(at);
  return true;
}

// Null means that the problem has been reported already; a caller needs no message of its own.
const ComponentType* Loader::FindComponentType(const Json& name, const std::string& file, const std::string& at) {
  if (!name.is_string() || name.get<std::string>().empty()) {
    Error(file, at, "a component needs a type name, found " + KindOf(name));
    return nullptr;
  }
  const ComponentType* type = ComponentRegistry::Find(name.get<std::string>());
  if (!type) Error(file, at, "unknown component type " + Quote(name.get<std::string>()));
  return type;
}

// Applies the fields one by one. An unknown key is reported and passed over, so that one mistake
// does not hide those after it; a field the data does not mention keeps its value.
void Loader::ApplyFields(Component& component, const ComponentType& type, const Json& fields, const Scope& scope,
                         const std::string& file, const std::string& at) {
  if (!fields.is_object()) {
    Error(file, at, "the fields of " + type.name + " must be an object, found " + KindOf(fields));
    return;
  }
  for (auto& [key, value] : fields.items()) {
    std::string here = Child(at, key);
    const Field* field = type.FindField(key);
    if (!field) {
      Error(file, here, type.name + " has no field " + Quote(key) + "; " + FieldNames(type.fields));
      continue;
    }
    ApplyField(component, type, *field, value, scope, file, here);
  }
}

void Loader::ApplyField(Component& component, const ComponentType& type, const Field& field, const Json& value,
                        const Scope& scope, const std::string& file, const std::string& at) {
  // The site starts at the component and not at an address, so a reference queued for this field
  // finds out on resolving whether the component still exists.
  FieldSite site{.raw = nullptr, .component = &component, .self = type.self, .steps = {FieldStep{&field}}};
  if (!field.access) return ApplyValue(value, *field.type, site, scope, file, at);
  // Behind a setter the value is written into a temporary; references into
  // it are redirected to go through the setter when they resolve.
  ForgetPendingUnder(site);
  // Taken after the forgetting above, since erasing entries shifts the positions of those behind
  // them. From here on the entries are those queued for this value.
  std::size_t mark = pending.size();
  void* temporary = nullptr;
  // The value goes in under a site that starts at the temporary itself, so nested records and
  // arrays are written by plain addresses. Only the address is remembered after the callback, to
  // recognize the entries below; it must not be read through any more.
  field.access(type.self(component), [&](void* storage) {
    temporary = storage;
    FieldSite inner;
    inner.raw = storage;
    ApplyValue(value, *field.type, inner, scope, file, at);
  });
  for (std::size_t i = mark; i < pending.size(); ++i) {
    FieldSite& s = pending[i].site;
    if (s.raw != temporary) continue;
    // Without this the entry would keep an address that dies with the callback. The steps inside
    // the value stay, with the field put in front: a reference at index 2 of the temporary becomes
    // field, then index 2, from the component, and Write then goes through the setter.
    s.raw = nullptr;
    s.component = &component;
    s.self = type.self;
    s.steps.insert(s.steps.begin(), FieldStep{&field});
  }
}

// Fills a record that belongs to no component. References in it keep the raw address, so the
// record must stay where it is until they are resolved. The empty scope means that map ids are
// refused and that paths start at the roots of the scene.
void Loader::ApplyRecordTo(void* record, const FieldType& type, const Json& value, const std::string& file) {
  FieldSite site;
  site.raw = record;
  ApplyRecord(value, type, site, Scope{}, file, "");
}

// Drops the queued entries for this place and for whatever lies inside it, by comparing the start
// of their steps. Writing an array again thus forgets the references of its old elements, while
// those of a neighbouring field stay.
void Loader::ForgetPendingUnder(const FieldSite& site) {
  // A value written again replaces what an earlier write would still resolve.
  std::erase_if(pending, [&](const PendingRef& p) {
    return p.site.raw == site.raw && p.site.component == site.component && p.site.steps.size() >= site.steps.size() &&
           std::equal(site.steps.begin(), site.steps.end(), p.site.steps.begin());
  });
}

// The one way in for a value of any kind; arrays and records come back here for their parts. A
// place that cannot be resolved is left alone without a message.
void Loader::ApplyValue(const Json& value, const FieldType& type, FieldSite& site, const Scope& scope,
                        const std::string& file, const std::string& at) {
  void* field = site.Resolve();
  if (!field) return;
  // Done here, once for each value, and not in AddCall: the calls of one event share the same
  // site, and each would otherwise throw out the one before it.
  ForgetPendingUnder(site);
  switch (type.kind) {
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::Bool:
    case FieldKind::String:
    case FieldKind::Enum:
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Color:
      return ApplyPlain(value, type, field, file, at);
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      return ApplyReference(value, type, field, site, scope, file, at);
    case FieldKind::TemplateRef:
      return ApplyTemplateName(value, type, field, file, at);
    case FieldKind::Asset:
      return ApplyAsset(value, type, field, file, at);
    case FieldKind::Array:
      return ApplyArray(value, type, field, site, scope, file, at);
    case FieldKind::Record:
      return ApplyRecord(value, type, site, scope, file, at);
    case FieldKind::Event:
      return ApplyEvent(value, field, site, scope, file, at);
  }
}

void Loader::WrongValue(const Json& value, const FieldType& type, const std::string& expected, const std::string& file,
                        const std::string& at) {
  Error(file, at, "expected " + expected + " for a field of type " + type.name + ", found " + Show(value));
}

// Writes a value that needs neither the scene nor the library. Whatever does not fit is reported
// and the field keeps what it had.
void Loader::ApplyPlain(const Json& value, const FieldType& type, void* field, const std::string& file,
                        const std::string& at) {
  auto wrong = [&](const std::string& expected) { WrongValue(value, type, expected, file, at); };
  switch (type.kind) {
    case FieldKind::Int:
      // A number that fails gets its own message, since its kind is right but not its size or
      // fraction: 2.5 is told that it is no whole number, "2" that a whole number was expected.
      if (auto i = AsInt(value))
        *static_cast<int*>(field) = *i;
      else if (value.is_number())
        Error(file, at, "the number " + Show(value) + " is not a whole number that fits an int");
      else
        wrong("a whole number");
      return;
    case FieldKind::Float:
      if (auto f = AsFloat(value))
        *static_cast<float*>(field) = *f;
      else if (value.is_number())
        Error(file, at, "the number " + Show(value) + " is out of range for a float");
      else
        wrong("a number");
      return;
    case FieldKind::Bool:
      if (value.is_boolean())
        *static_cast<bool*>(field) = value.get<bool>();
      else
        wrong("true or false");
      return;
    case FieldKind::String:
      if (value.is_string())
        *static_cast<std::string*>(field) = value.get<std::string>();
      else
        wrong("a string");
      return;
    case FieldKind::Enum: {
      if (!value.is_string()) return wrong("a name");
      auto name = value.get<std::string>();
      for (auto& [label, v] : type.enumValues)
        if (label == name) return type.setEnum(field, v);
      std::string names;
      // Lists the accepted names in the message, so that the data can be corrected without looking
      // at the code.
      for (auto& [label, v] : type.enumValues) names += (names.empty() ? "" : ", ") + label;
      Error(file, at, Quote(name) + " is not a value of " + type.name + " (" + names + ")");
      return;
    }
    case FieldKind::Vec2:
      // ReadVector also takes three numbers, so [1, 2, 3] has to be refused here; its last number
      // would otherwise be lost unnoticed.
      if (auto v = ReadVector(value, 2); v && !(value.is_array() && value.size() == 3))
        *static_cast<Vec2*>(field) = v->xy();
      else
        wrong("[x, y]");
      return;
    case FieldKind::Vec3:
      if (auto v = ReadVector(value, 2))
        *static_cast<Vec3*>(field) = *v;
      else
        wrong("[x, y] or [x, y, z]");
      return;
    case FieldKind::Color:
      if (auto c = ReadColor(value))
        *static_cast<Color*>(field) = *c;
      else
        wrong("\"#RRGGBB\", \"#AARRGGBB\" or [r, g, b, a] from 0 to 1");
      return;
    default:
      return;
  }
}

// Clears the reference and queues the new one, since its target is looked up later, in Resolve.
// The field therefore stays null until then, and also when the data is wrong or names nothing.
void Loader::ApplyReference(const Json& value, const FieldType& type, void* field, const FieldSite& site,
                            const Scope& scope, const std::string& file, const std::string& at) {
  bool object = type.kind == FieldKind::ObjectRef;
  if (object)
    *static_cast<Ref<GameObject>*>(field) = nullptr;
  else
    type.setComponent(field, nullptr);
  PendingRef ref;
  ref.what = object ? PendingRef::What::Object : PendingRef::What::Component;
  Json target = value;
  if (!object && value.is_object()) {
    // {"path": "HUD/Coins", "component": "Text"} picks one of several fitting components.
    for (auto& [key, v] : value.items()) {
      if (key == "component" && v.is_string())
        ref.component = v.get<std::string>();
      else if (key != "path")
        return Error(file, Child(at, key), "a component reference has only path and component");
    }
    // An object without "path" gives a null target, which counts as no reference.
    target = value.contains("path") ? value["path"] : Json();
  }
  if (!ReadTarget(target, ref))
    return WrongValue(value, type, scope.mapIds ? "an object path or a map object id" : "an object path", file, at);
  // Null, an empty path and id 0 mean "none": the field has been cleared and nothing is queued. It
  // also ensures that FindTarget gets a path with at least one character.
  if (ref.byId ? ref.id == 0 : ref.path.empty()) return;  // none
  if (ref.byId && !scope.mapIds) return Error(file, at, "object ids only work in maps; use a path");
  ref.site = site;
  ref.type = &type;
  ref.scope = scope;
  ref.file = file;
  ref.location = at;
  pending.push_back(std::move(ref));
}

// Needs no queueing, because templates are found in the library and not in the scene. Null or an
// empty name clears the field; an unknown name is reported and leaves it as it was.
void Loader::ApplyTemplateName(const Json& value, const FieldType& type, void* field, const std::string& file,
                               const std::string& at) {
  if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
    *static_cast<const ObjectTemplate**>(field) = nullptr;
    return;
  }
  if (!value.is_string()) return WrongValue(value, type, "a template name", file, at);
  const FileTemplate* tmpl = library.FindTemplate(value.get<std::string>());
  if (!tmpl) return Error(file, at, "no template named " + Quote(value.get<std::string>()));
  *static_cast<const ObjectTemplate**>(field) = tmpl;
}

void Loader::ApplyAsset(const Json& value, const FieldType& type, void* field, const std::string& file,
                        const std::string& at) {
  if (!value.is_string())
    return WrongValue(
        value, type,
        std::string("the path of ") + (type.asset == AssetKind::Animation ? "an " : "a ") + AssetKindName(type.asset),
        file, at);
  std::string path = value.get<std::string>(), why;
  // An empty path skips the check and is passed on to the reader or setter below, so a field may
  // name no asset.
  if (!path.empty() && !CheckAsset(type.asset, path, why)) return Error(file, at, why);
  if (type.readAsset) {
    // Reading is the check, so it happens when checking too.
    if (!type.readAsset(field, path, library, diagnostics))
      Error(file, at,
            std::string(AssetKindName(type.asset)) + " " + Quote(path) + " has problems (listed under " +
                library.DisplayName(library.contentDir() / path) + ")");
    return;
  }
  if (!library.checkOnly()) type.setAsset(field, path);  // checking loads nothing
}

void Loader::ApplyArray(const Json& value, const FieldType& type, void* field, const FieldSite& site,
                        const Scope& scope, const std::string& file, const std::string& at) {
  if (!value.is_array()) return WrongValue(value, type, "an array", file, at);
  // Checked before the resize, so that the data cannot ask for an array beyond the limit.
  if (value.size() > kMaxArray) return Error(file, at, "an array of " + std::to_string(value.size()) + " is too long");
  // Has to come before the elements: each is found by its index, and an index past the size does
  // not resolve, so its value would be dropped.
  type.resize(field, value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    FieldSite element = site;
    element.steps.push_back(FieldStep{nullptr, &type, i});
    ApplyValue(value[i], *type.element, element, scope, file, Child(at, i));
  }
}

// Works like ApplyFields, one level down: the site grows by one step for each member, so a
// reference deep in a record still knows its whole path. Members that are not given keep their
// values.
void Loader::ApplyRecord(const Json& value, const FieldType& type, FieldSite& site, const Scope& scope,
                         const std::string& file, const std::string& at) {
  if (!value.is_object()) {
    Error(file, at, "expected an object of fields, found " + KindOf(value));
    return;
  }
  for (auto& item : value.items()) {
    const std::string& key = item.key();
    const Json& member = item.value();
    auto it = std::find_if(type.members->begin(), type.members->end(), [&](const Field& f) { return f.name == key; });
    if (it == type.members->end()) {
      Error(file, Child(at, key), "the record has no field " + Quote(key) + "; " + FieldNames(*type.members));
      continue;
    }
    FieldSite inner = site;
    inner.steps.push_back(FieldStep{&*it});
    ApplyValue(member, *it->type, inner, scope, file, Child(at, key));
  }
}

// Empties the event first, so the data replaces the calls it had and does not add to them. Each
// call is queued in order, and as the queue is resolved from front to back, the event receives
// them in that order.
void Loader::ApplyEvent(const Json& value, void* event, FieldSite& site, const Scope& scope, const std::string& file,
                        const std::string& at) {
  *static_cast<WiredEvent*>(event) = WiredEvent{};
  if (value.is_array()) {
    if (value.size() > kMaxArray) return Error(file, at, "too many calls");
    for (std::size_t i = 0; i < value.size(); ++i) AddCall(value[i], site, scope, file, Child(at, i));
    return;
  }
  // The key "method" tells the two forms apart: an object that has it is a single call, one
  // without it is a class whose members are calls.
  if (value.is_object() && !value.contains("method")) {
    // Tiled has no lists: several calls are members of a class, taken in the
    // order of their names ("1", "2", ... or "a", "b", ...).
    std::vector<std::string> keys;
    for (auto& [key, call] : value.items()) keys.push_back(key);
    // The JSON library hands out the keys in text order, with "10" before "2"; sorting them as
    // numbers keeps a tenth call behind the second.
    std::sort(keys.begin(), keys.end(), NaturalLess);
    for (auto& key : keys) AddCall(value[key], site, scope, file, Child(at, key));
    return;
  }
  if (value.is_object()) return AddCall(value, site, scope, file, at);
  Error(file, at, "expected a list of calls {target, component, method, arg}, found " + KindOf(value));
}

// Checks the form of a call and queues it; any error returns before the push, so no half-read call
// gets into the queue. Whether the target, the component and the method exist is found out in
// Resolve.
void Loader::AddCall(const Json& call, FieldSite& site, const Scope& scope, const std::string& file,
                     const std::string& at) {
  if (!call.is_object())
    return Error(file, at, "a call is an object {target, component, method, arg}, found " + KindOf(call));
  PendingRef ref;
  ref.what = PendingRef::What::Call;
  ref.site = site;
  ref.scope = scope;
  ref.file = file;
  ref.location = at;
  bool haveTarget = false;
  for (auto& [key, v] : call.items()) {
    std::string here = Child(at, key);
    if (key == "target") {
      // ReadTarget also accepts the forms for "none", which a reference may have but a call may
      // not, so an empty path, null and id 0 are refused here.
      haveTarget = ReadTarget(v, ref) && (ref.byId ? ref.id != 0 : !ref.path.empty());
      if (!haveTarget) return Error(file, here, "a call needs a target object, found " + Show(v));
      if (ref.byId && !scope.mapIds) return Error(file, here, "object ids only work in maps; use a path");
    } else if (key == "component") {
      if (!v.is_string()) return Error(file, here, "expected a component type name, found " + KindOf(v));
      ref.component = v.get<std::string>();
    } else if (key == "method") {
      if (!v.is_string() || v.get<std::string>().empty())
        return Error(file, here, "expected a method name, found " + KindOf(v));
      ref.method = v.get<std::string>();
    } else if (key == "arg") {
      if (!v.is_null() && !v.is_number() && !v.is_boolean() && !v.is_string())
        return Error(file, here, "an argument is one number, bool or string, found " + KindOf(v));
      ref.arg = v;
    } else {
      return Error(file, here, "a call has target, component, method and arg; not " + Quote(key));
    }
  }
  // Can be asked only after the loop, since the keys may come in any order.
  if (!haveTarget) return Error(file, at, "the call has no target");
  if (ref.method.empty()) return Error(file, at, "the call has no method");
  pending.push_back(std::move(ref));
}

// Reads only the form: a string is a path, a whole number from 0 up is a map id, and null is an
// empty path. Whether "none" or an id is allowed is for the caller to decide.
bool Loader::ReadTarget(const Json& value, PendingRef& ref) {
  if (value.is_null()) {
    ref.path.clear();
    return true;
  }
  if (value.is_string()) {
    ref.path = value.get<std::string>();
    return true;
  }
  if (auto id = AsInt(value); id && *id >= 0) {
    ref.byId = true;
    ref.id = *id;
    return true;
  }
  return false;
}

// Tells whether an asset of this kind may be named and exists, without loading it; `why` is filled
// in when the answer is false.
bool Loader::CheckAsset(AssetKind kind, const std::string& path, std::string& why) const {
  namespace fs = std::filesystem;
  const ProjectConfig& p = library.project();
  auto exists = [](const fs::path& f) { return AssetReader::Exists(f); };
  // Content names only content: "../" or a path from the root would read any
  // file of the machine the game can read.
  const fs::path named(path);
  // Normalizing first shows where a path really ends up: "art/../hit.png" becomes "hit.png" and
  // may pass, while "art/../../hit.png" becomes "../hit.png" and is refused.
  const fs::path normal = named.lexically_normal();
  if (named.has_root_path() || (!normal.empty() && *normal.begin() == "..")) {
    why = std::string(AssetKindName(kind)) + " " + Quote(path) + " lies outside the content folder";
    return false;
  }
  switch (kind) {
    case AssetKind::Sprite: {
      // The comparison is exact, so "hit.PNG" is refused on every platform, even where the file
      // system ignores case.
      auto ext = fs::path(path).extension().string();
      if (ext != ".svg" && ext != ".png") {
        why = "sprite " + Quote(path) + " must be an .svg or .png file";
        return false;
      }
      if (exists(library.contentDir() / path)) return true;
      why = "no sprite " + Quote(path) + " in the content folder";
      return false;
    }
    case AssetKind::Clip:
      // Sounds are made at build time from recipes and music from scores, so
      // the recipe or the score is what must exist.
      if (exists(library.contentDir() / p.audioDir / (path + ".recipe")) ||
          exists(library.contentDir() / p.audioDir / (path + ".abc")))
        return true;
      why = "no sound " + Quote(path) + ": expected " + p.audioDir + "/" + path + ".recipe (or .abc)";
      return false;
    case AssetKind::Font:
      // The faces the game draws with are those the build ships with the content.
      if (exists(Fonts::Directory() / path) || exists(library.contentDir() / path)) return true;
      why = "no font " + Quote(path) + " in " + Fonts::Directory().string();
      return false;
    case AssetKind::Animation:
      // Tests the whole ending, because extension() would give just ".json" and let other JSON
      // files through.
      if (!path.ends_with(".anim.json")) {
        why = "animation " + Quote(path) + " must be an .anim.json file";
        return false;
      }
      if (exists(library.contentDir() / path)) return true;
      why = "no animation " + Quote(path) + " in the content folder";
      return false;
  }
  return false;
}

// The known tags come from ProjectSettings, so those of the project must be registered before
// objects are built. "Untagged" is accepted without being listed.
bool Loader::SetTag(GameObject& object, const Json& tag, const std::string& file, const std::string& at) {
  if (!tag.is_string() || tag.get<std::string>().empty()) {
    Error(file, at, "a tag is a non-empty string, found " + Show(tag));
    return false;
  }
  auto name = tag.get<std::string>();
  if (name != "Untagged" && !ProjectSettings::IsTag(name)) {
    Error(file, at, "unknown tag " + Quote(name) + " (tags are listed in project.json)");
    return false;
  }
  object.SetTag(name);
  return true;
}

// Data names a layer, the object stores its index. As with tags, the project's layers must be
// registered first.
bool Loader::SetLayer(GameObject& object, const Json& layer, const std::string& file, const std::string& at) {
  if (!layer.is_string()) {
    Error(file, at, "a layer is named by a string, found " + Show(layer));
    return false;
  }
  int index = ProjectSettings::FindLayer(layer.get<std::string>());
  if (index < 0) {
    Error(file, at, "unknown layer " + Quote(layer.get<std::string>()) + " (layers are listed in project.json)");
    return false;
  }
  object.SetLayer(index);
  return true;
}

// Finds the object in one of three ways: by map id, by a path under the template's root, or by a
// path from the roots of the scene. Inside a template a leading '/' leaves the template and starts
// at the scene. Returns null with the reason in `why`.
GameObject* Loader::FindTarget(const PendingRef& ref, std::string& why) const {
  if (ref.byId) {
    GameObject* found = nullptr;
    if (ref.scope.mapIds)
      if (auto it = ref.scope.mapIds->find(ref.id); it != ref.scope.mapIds->end()) found = it->second.get();
    if (!found) why = "no object with id " + std::to_string(ref.id) + " in the map";
    return found;
  }
  std::string path = ref.path;
  if (ref.scope.root && path[0] != '/') {
    if (path == ".") return ref.scope.root;
    if (Transform* t = ref.scope.root->transform().Find(path)) return &t->gameObject();
    why = "no object " + Quote(path) + " under the template's root";
    return nullptr;
  }
  if (path[0] == '/') path.erase(0, 1);
  auto slash = path.find('/');
  // "/HUD/Coins/Text" has lost its slash and splits into the root "HUD" and the rest "Coins/Text";
  // "/HUD" has no rest and means the root itself.
  std::string first = path.substr(0, slash), rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  // Roots may share a name, so the search goes on to the next one when the rest of the path is not
  // found under the first.
  for (GameObject* root : scene.RootObjects()) {
    if (root->name() != first) continue;
    if (rest.empty()) return root;
    if (Transform* t = root->transform().Find(rest)) return &t->gameObject();
  }
  why = "no object " + Quote(ref.path) + " in the scene";
  return nullptr;
}

// Resolves the entries queued since `mark` and removes them; earlier ones stay queued. Call it
// once the objects they name are in the scene, because an entry that finds no target is reported
// and dropped, not tried again.
void Loader::ResolveFrom(std::size_t mark) {
  if (mark > pending.size()) return;
  // Resolving never adds entries, so the list can be walked as it is.
  for (std::size_t i = mark; i < pending.size(); ++i) Resolve(pending[i]);
  pending.resize(mark);
}

void Loader::Resolve(const PendingRef& ref) {
  std::string why;
  GameObject* target = FindTarget(ref, why);
  if (!target) {
    // Speaks up only while the place that wanted the reference still has an owner; if its
    // component has been destroyed, a missing target no longer matters.
    if (ref.site.Resolve() || ref.site.component || ref.site.raw) Error(ref.file, ref.location, why);
    return;
  }
  // Write may also do nothing, when the component is gone or an array has become shorter. The
  // reference is then dropped silently.
  ref.site.Write([&](void* field) {
    switch (ref.what) {
      case PendingRef::What::Object:
        *static_cast<Ref<GameObject>*>(field) = target;
        return;
      case PendingRef::What::Component:
        return ResolveComponent(ref, *target, field);
      case PendingRef::What::Call:
        return ResolveCall(ref, *target, *static_cast<WiredEvent*>(field));
    }
  });
}

// Takes the first component of the target that the field accepts and that, if the data names a
// type, is of that type. The order of the components decides between several that fit.
void Loader::ResolveComponent(const PendingRef& ref, GameObject& target, void* field) {
  const Reflection::TypeEntry* named = nullptr;
  if (!ref.component.empty() && !(named = Reflection::FindType(ref.component)))
    return Error(ref.file, ref.location, "unknown component type " + Quote(ref.component));
  for (auto& c : target.components())
    if (ref.type->accepts(*c) && (!named || named->is(*c))) return ref.type->setComponent(field, c.get());
  Error(ref.file, ref.location,
        "object " + Quote(target.name()) + " has no " +
            (named ? ref.component : CppTypeName(*ref.type->componentType)) + " for this reference");
}

// Checks a call against the target's real components and adds it to the event with its argument
// converted, so a wrong name or argument is reported at load time and not when the event fires.
void Loader::ResolveCall(const PendingRef& ref, GameObject& target, WiredEvent& event) {
  const Reflection::MethodEntry* method = nullptr;
  if (ref.component.empty()) {
    // SetActive belongs to the object and not to a component, so it is handled before the search
    // and needs no component in the data.
    if (ref.method == "SetActive") {
      if (!ref.arg.is_boolean()) return Error(ref.file, ref.location, "SetActive takes a bool argument");
      return event.AddCall({&target, "", ref.method, ref.arg.get<bool>()});
    }
    // Without a component name the first component that has the method settles which argument is
    // expected. The call is stored with the empty component name.
    for (auto& c : target.components())
      if ((method = Reflection::FindMethod(*c, ref.method))) break;
    if (!method)
      return Error(ref.file, ref.location,
                   "no component of " + Quote(target.name()) + " has a method " + Quote(ref.method));
  } else {
    const Reflection::TypeEntry* type = Reflection::FindType(ref.component);
    if (!type) return Error(ref.file, ref.location, "unknown component type " + Quote(ref.component));
    Component* c = type->find(target);
    if (!c) return Error(ref.file, ref.location, Quote(target.name()) + " has no " + ref.component);
    method = Reflection::FindMethod(*c, ref.method);
    if (!method) return Error(ref.file, ref.location, ref.component + " has no method " + Quote(ref.method));
  }
  // An argument left out arrives as null, so a method without one and a method that lacks its
  // argument are told apart by the same conversion.
  auto arg = ConvertArg(ref.arg, method->arg);
  if (!arg)
    return Error(
        ref.file, ref.location,
        ref.method + " takes " + ArgKindName(method->arg) + ", not " + (ref.arg.is_null() ? "nothing" : Show(ref.arg)));
  event.AddCall({&target, ref.component, ref.method, *arg});
}

}  // namespace bs::content::detail

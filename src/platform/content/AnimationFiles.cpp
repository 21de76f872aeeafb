/*
 * Turns the JSON of an animation file into an AnimatorController and keeps one result per
 * normalized path while the program runs. LoadAnimationFile reads the text on the first request,
 * ParseAnimation makes a JSON tree of it, and an AnimationReader checks the tree and copies it
 * into the controller in one pass. That pass has a fixed order: clips before the states that copy
 * them, and states before the default state and the transitions that name them. Problems go to a
 * Diagnostics, and a step learns whether it went well by comparing the problem count before and
 * after.
 */
#include "platform/content/AnimationFiles.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/content/detail/Json.h"
#include "platform/core/AssetReader.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"

namespace bs::content {
namespace {

using detail::Child;
using detail::Json;
using detail::KindOf;
using detail::Show;

constexpr std::string_view kSuffix = ".anim.json";
constexpr const char* kAnyState = "*";

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The shortest text that reads back as the same float: 0.4, not 0.4000000059604645.
std::string Shortest(float value) {
  // The shortest form of a float has a sign, at most nine digits, a point and an exponent, so 32
  // characters hold it and the error code needs no look.
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string DefaultName(const std::string& file) {
  std::string name = std::filesystem::path(file).filename().string();
  // "art/Player.anim.json" gives "Player". A file called just ".anim.json" keeps its whole name,
  // since cutting the suffix would leave nothing.
  if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) name.resize(name.size() - kSuffix.size());
  return name;
}

// Serves one file and one call of Read: clips_ and named_ fill up while the clips are read and are
// consulted by the states after them. The library and the diagnostics are held by reference and
// must outlive the reader.
class AnimationReader {
 public:
  AnimationReader(const ContentLibrary& library, std::string file, Diagnostics& diagnostics)
      : library_(library), file_(std::move(file)), d_(diagnostics) {}

  // Goes on after most problems, so one run reports as many as it can, and gives null at the end
  // if there was one. The count is compared with its value at the start, not with 0, because the
  // caller's Diagnostics may already hold problems of other files.
  std::shared_ptr<AnimatorController> Read(const Json& root) {
    std::size_t before = d_.count();
    auto controller = std::make_shared<AnimatorController>();
    controller->name = DefaultName(file_);
    if (!Keys(root, "", "an animation file", {"name", "defaultState", "states", "transitions", "clips"}))
      return nullptr;
    if (root.contains("name")) Text(root["name"], "/name", controller->name);
    // The members are fetched by key, so the file may list them in any order, but states look
    // their clips up in clips_ and this must come first.
    if (root.contains("clips")) Clips(root["clips"]);
    if (!root.contains("states"))
      Error("", "an animation file needs \"states\"");
    else
      States(root["states"], *controller);
    // FindState sees only states already added, so this check and the transitions have to wait for
    // States.
    if (root.contains("defaultState") && Text(root["defaultState"], "/defaultState", controller->defaultState) &&
        !controller->FindState(controller->defaultState))
      Error("/defaultState", "no state " + Quote(controller->defaultState));
    if (root.contains("transitions")) Transitions(root["transitions"], *controller);
    return d_.count() == before ? controller : nullptr;
  }

 private:
  void Error(const std::string& at, std::string message) { d_.Error(file_, at, std::move(message)); }

  // An object whose keys are all among `known`.
  bool Keys(const Json& value, const std::string& at, const char* what, std::initializer_list<const char*> known) {
    // Gives false only when there is no object to read. An unknown key is reported but still gives
    // true, so that the caller reads on and finds further problems; the raised count rejects the
    // file later.
    if (!value.is_object()) {
      Error(at, std::string(what) + " is an object, found " + KindOf(value));
      return false;
    }
    for (const auto& item : value.items()) {
      const std::string& key = item.key();
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
        std::string names;
        for (const char* k : known) names += (names.empty() ? "" : ", ") + std::string(k);
        Error(Child(at, key), "unknown key " + Quote(key) + " (" + what + " has " + names + ")");
      }
    }
    return true;
  }

  // Writes `out` only on success, so a default in it survives a bad value. Empty names are refused
  // because emptiness has a meaning of its own elsewhere: an empty `from` is any state and an
  // empty trigger is none.
  bool Text(const Json& value, const std::string& at, std::string& out) {
    if (!value.is_string() || value.get<std::string>().empty()) {
      Error(at, "expected a name, found " + Show(value));
      return false;
    }
    out = value.get<std::string>();
    return true;
  }

  // Like Text, leaves `out` alone on failure. Callers put their range test behind && so that it
  // looks only at a number really read.
  bool Number(const Json& value, const std::string& at, float& out) {
    auto f = detail::AsFloat(value);
    if (!f) {
      Error(at, "expected a number, found " + Show(value));
      return false;
    }
    out = *f;
    return true;
  }

  bool Vector(const Json& value, const std::string& at, float defaultZ, Vec3& out) {
    // x and y start empty and z starts at its default, so [1, 2] with defaultZ 0 becomes (1, 2,
    // 0). An array of the wrong size skips the loop and fails because x is still empty; a third
    // element that is no number replaces the default by nothing and fails too.
    std::optional<float> c[3] = {std::nullopt, std::nullopt, defaultZ};
    if (value.is_array() && (value.size() == 2 || value.size() == 3))
      for (std::size_t i = 0; i < value.size(); ++i) c[i] = detail::AsFloat(value[i]);
    if (!c[0] || !c[1] || !c[2]) {
      Error(at, "expected [x, y] or [x, y, z], found " + Show(value));
      return false;
    }
    out = {*c[0], *c[1], *c[2]};
    return true;
  }

  void Clips(const Json& clips) {
    if (!clips.is_object()) return Error("/clips", "the clips are an object of clips by name, found " + KindOf(clips));
    for (auto& [name, value] : clips.items()) {
      // Noted before the clip is read, so that a state using a broken clip is not also told that
      // the clip does not exist.
      named_.insert(name);
      AnimationClip clip;
      clip.name = name;
      // Only a clip without problems gets into clips_; the others remain known by name alone.
      if (Clip(value, Child("/clips", name), clip)) clips_.emplace(name, std::move(clip));
    }
  }

  // True when reading added no problem. Members that are left out keep the defaults of
  // AnimationClip.
  bool Clip(const Json& value, const std::string& at, AnimationClip& clip) {
    std::size_t before = d_.count();
    if (!Keys(value, at, "a clip", {"length", "loop", "sprite", "frames", "tracks", "events"})) return false;
    // Must stay ahead of the tracks and events, whose times are checked against clip.length.
    if (value.contains("length") && Number(value["length"], Child(at, "length"), clip.length) && clip.length <= 0)
      Error(Child(at, "length"), "a clip's length is more than 0 seconds");
    if (value.contains("loop")) {
      if (value["loop"].is_boolean())
        clip.loop = value["loop"].get<bool>();
      else
        Error(Child(at, "loop"), "expected true or false, found " + Show(value["loop"]));
    }
    // Text would not do here, as it refuses the empty path that is allowed for the Animator's own
    // object.
    if (value.contains("sprite")) {
      if (value["sprite"].is_string())
        clip.spritePath = value["sprite"].get<std::string>();
      else
        Error(Child(at, "sprite"),
              "expected the path of an object (\"\" for the Animator's own), found " + Show(value["sprite"]));
    }
    if (value.contains("frames")) Frames(value["frames"], Child(at, "frames"), clip);
    if (value.contains("tracks")) Tracks(value["tracks"], Child(at, "tracks"), clip);
    if (value.contains("events")) Events(value["events"], Child(at, "events"), clip);
    return d_.count() == before;
  }

  // A bad frame is reported and skipped so that the rest are still checked. Good ones are stored
  // as written, relative to the content folder.
  void Frames(const Json& frames, const std::string& at, AnimationClip& clip) {
    if (!frames.is_array()) return Error(at, "the frames are an array of sprite paths, found " + KindOf(frames));
    for (std::size_t i = 0; i < frames.size(); ++i) {
      std::string here = Child(at, i), path;
      if (!frames[i].is_string()) {
        Error(here, "expected the path of a sprite, found " + Show(frames[i]));
        continue;
      }
      path = frames[i].get<std::string>();
      // The comparison minds case: "body.PNG" is refused even if such a file exists.
      auto ext = std::filesystem::path(path).extension().string();
      if (ext != ".svg" && ext != ".png")
        Error(here, "sprite " + Quote(path) + " must be an .svg or .png file");
      else if (!AssetReader::Exists(library_.contentDir() / path))
        Error(here, "no sprite " + Quote(path) + " in the content folder");
      else
        clip.frames.push_back(std::move(path));
    }
  }

  void Tracks(const Json& tracks, const std::string& at, AnimationClip& clip) {
    if (!tracks.is_object())
      return Error(at, "the tracks are an object of key lists by object path, found " + KindOf(tracks));
    for (auto& [path, keys] : tracks.items()) {
      std::string here = Child(at, path);
      if (!keys.is_array() || keys.empty()) {
        Error(here, "a track is a non-empty array of keys, found " + Show(keys));
        continue;
      }
      TransformTrack track;
      track.path = path;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        TransformKey key;
        if (!Key(keys[i], Child(here, i), clip, key)) continue;
        // Equal times pass; only a step back is a problem. The late key is kept all the same and
        // the next one is compared with it, so times 0.5, 0.3, 0.4 give one message, not two.
        if (!track.keys.empty() && key.time < track.keys.back().time)
          Error(Child(Child(here, i), "time"),
                "keys are in time order: " + Shortest(key.time) + " follows " + Shortest(track.keys.back().time));
        track.keys.push_back(key);
      }
      clip.tracks.push_back(std::move(track));
    }
  }

  // Reports all the problems of one key and gives false if there were any; Tracks then leaves the
  // key out, so it takes no part in the order check.
  bool Key(const Json& value, const std::string& at, const AnimationClip& clip, TransformKey& key) {
    std::size_t before = d_.count();
    if (!Keys(value, at, "a key", {"time", "position", "rotation", "scale"})) return false;
    Time(value, at, clip, key.time);
    // The default z changes nothing in either case: positions are added, so it is 0 here, and
    // scales are multiplied, so it is 1 below.
    if (value.contains("position")) Vector(value["position"], Child(at, "position"), 0, key.position);
    if (value.contains("rotation")) Number(value["rotation"], Child(at, "rotation"), key.rotation);
    if (value.contains("scale")) Vector(value["scale"], Child(at, "scale"), 1, key.scale);
    return d_.count() == before;
  }

  // "time", required, within the clip (whose length is read before its keys).
  void Time(const Json& value, const std::string& at, const AnimationClip& clip, float& time) {
    if (!value.contains("time")) return Error(at, "needs a \"time\" in seconds");
    if (!Number(value["time"], Child(at, "time"), time)) return;
    // Both ends belong to the clip: with a length of 0.4, the times 0 and 0.4 pass and 0.41 does
    // not.
    if (time < 0 || time > clip.length)
      Error(Child(at, "time"),
            "the time " + Show(value["time"]) + " is outside the clip (0 to " + Shortest(clip.length) + " seconds)");
  }

  // Adds only events without problems. Unlike track keys, events may come in any time order.
  void Events(const Json& events, const std::string& at, AnimationClip& clip) {
    if (!events.is_array()) return Error(at, "the events are an array of {time, method, arg}, found " + KindOf(events));
    for (std::size_t i = 0; i < events.size(); ++i) {
      std::string here = Child(at, i);
      AnimationEvent event;
      std::size_t before = d_.count();
      if (!Keys(events[i], here, "an event", {"time", "method", "arg"})) continue;
      Time(events[i], here, clip, event.time);
      // A left-out "arg" is handed on as a null Json, so Argument also decides whether the method
      // can go without one.
      if (!events[i].contains("method"))
        Error(here, "needs a \"method\" to call");
      else if (Text(events[i]["method"], Child(here, "method"), event.method))
        Argument(events[i].contains("arg") ? events[i]["arg"] : Json(), here, event);
      if (d_.count() == before) clip.events.push_back(std::move(event));
    }
  }

  // The event at `at` has its method; its argument must suit that method.
  void Argument(const Json& arg, const std::string& event_at, AnimationEvent& event) {
    std::string at = Child(event_at, "arg");
    if (!arg.is_null() && !arg.is_number() && !arg.is_boolean() && !arg.is_string())
      return Error(at, "an argument is one number, bool or string, found " + KindOf(arg));
    // The argument kinds that methods of this name take, over all component types, each listed
    // once. The types must be registered before the file is read, or their methods count as
    // unknown.
    std::vector<ArgKind> kinds;
    // SetActive takes a bool even if no component type registers it. Its kind goes in first and so
    // is tried first.
    if (event.method == "SetActive") kinds.push_back(ArgKind::Bool);
    for (const Reflection::MethodEntry& m : Reflection::Methods())
      if (m.name == event.method && std::find(kinds.begin(), kinds.end(), m.arg) == kinds.end()) kinds.push_back(m.arg);
    if (kinds.empty()) return Error(Child(event_at, "method"), "no component has a method " + Quote(event.method));
    // The first kind the value converts to wins, so where methods share a name the order of
    // Reflection::Methods decides.
    for (ArgKind kind : kinds)
      if (auto converted = detail::ConvertArg(arg, kind)) {
        event.arg = std::move(*converted);
        return;
      }
    // Two kinds are joined by " or ", and the message says "nothing" where the file gave no
    // argument.
    std::string takes;
    for (ArgKind kind : kinds) takes += (takes.empty() ? "" : " or ") + std::string(detail::ArgKindName(kind));
    Error(at, event.method + " takes " + takes + ", not " + (arg.is_null() ? "nothing" : Show(arg)));
  }

  // Null means the problem has been reported, here or when the clip was read, so callers add no
  // message. The pointer leads into clips_, which no longer changes once Clips is done; callers
  // copy the clip.
  const AnimationClip* ClipNamed(const Json& value, const std::string& at) {
    std::string name;
    if (!Text(value, at, name)) return nullptr;
    auto it = clips_.find(name);
    if (it != clips_.end()) return &it->second;
    if (!named_.count(name)) Error(at, "no clip " + Quote(name) + " in \"clips\"");
    return nullptr;
  }

  void States(const Json& states, AnimatorController& controller) {
    if (!states.is_array() || states.empty())
      return Error("/states", "the states are a non-empty array of states, found " + Show(states));
    for (std::size_t i = 0; i < states.size(); ++i) {
      std::string at = Child("/states", i);
      AnimatorState state;
      if (!Keys(states[i], at, "a state", {"name", "clip", "blend", "poses", "speed"})) continue;
      const Json& s = states[i];
      // The state itself is not in the controller yet, so FindState can find only an earlier one
      // of the same name.
      if (!s.contains("name"))
        Error(at, "a state needs a \"name\"");
      else if (Text(s["name"], Child(at, "name"), state.name) && controller.FindState(state.name))
        Error(Child(at, "name"), "a second state named " + Quote(state.name));
      if (s.contains("speed") && Number(s["speed"], Child(at, "speed"), state.speed) && state.speed < 0)
        Error(Child(at, "speed"), "a state's speed is 0 or more");
      bool clip = s.contains("clip"), poses = s.contains("poses");
      // Equal means both or neither are present, and both cases are wrong.
      if (clip == poses) {
        Error(at, "a state plays either one \"clip\" or \"poses\" chosen by a \"blend\" parameter");
      } else if (clip) {
        if (s.contains("blend")) Error(Child(at, "blend"), "only a state with \"poses\" blends");
        // A copy, because clips_ goes away with the reader while the controller lives on. Several
        // states may use the same clip.
        if (const AnimationClip* c = ClipNamed(s["clip"], Child(at, "clip"))) state.clip = *c;
      } else {
        if (!s.contains("blend"))
          Error(at, "a state with poses needs the \"blend\" parameter that chooses among them");
        else
          Text(s["blend"], Child(at, "blend"), state.blendParameter);
        Poses(s["poses"], Child(at, "poses"), state);
      }
      // Added even when something was wrong with it. Otherwise each transition to the state would
      // bring a misleading "no state" message; Read drops the whole controller anyway.
      controller.states.push_back(std::move(state));
    }
  }

  void Poses(const Json& poses, const std::string& at, AnimatorState& state) {
    if (!poses.is_array() || poses.empty())
      return Error(at, "the poses are a non-empty array of {threshold, clip}, found " + Show(poses));
    for (std::size_t i = 0; i < poses.size(); ++i) {
      std::string here = Child(at, i);
      BlendPose pose;
      if (!Keys(poses[i], here, "a pose", {"threshold", "clip"})) continue;
      // Taken after Keys, so a pose with an unknown key still joins the list and the next
      // threshold is compared with it.
      std::size_t before = d_.count();
      // Thresholds must strictly rise: 0 then 0.5 passes, 0.5 then 0.5 is reported. The comparison
      // is with the last pose that was kept.
      if (!poses[i].contains("threshold"))
        Error(here, "a pose needs the \"threshold\" at which it shows alone");
      else if (Number(poses[i]["threshold"], Child(here, "threshold"), pose.threshold) && !state.poses.empty() &&
               pose.threshold <= state.poses.back().threshold)
        Error(Child(here, "threshold"), "thresholds rise from pose to pose: " + Show(poses[i]["threshold"]) +
                                            " follows " + Shortest(state.poses.back().threshold));
      const AnimationClip* clip = nullptr;
      if (!poses[i].contains("clip"))
        Error(here, "a pose needs a \"clip\"");
      else
        clip = ClipNamed(poses[i]["clip"], Child(here, "clip"));
      // Both tests are needed: a clip that was broken in "clips" gives null here without raising
      // the count again.
      if (clip && d_.count() == before) {
        pose.clip = *clip;
        state.poses.push_back(std::move(pose));
      }
    }
  }

  void Transitions(const Json& transitions, AnimatorController& controller) {
    if (!transitions.is_array())
      return Error("/transitions", "the transitions are an array of {from, to, trigger}, found " + KindOf(transitions));
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      std::string at = Child("/transitions", i);
      const Json& t = transitions[i];
      if (!Keys(t, at, "a transition", {"from", "to", "trigger"})) continue;
      AnimatorTransition transition;
      std::size_t before = d_.count();
      // Checks one end of the transition. "*" becomes an empty name for `from`; for `to` it is
      // looked up like any other name.
      auto state = [&](const char* key, std::string& name, bool anyAllowed) {
        if (!t.contains(key)) return Error(at, std::string("a transition needs \"") + key + "\"");
        if (!Text(t[key], Child(at, key), name)) return;
        if (anyAllowed && name == kAnyState) return name.clear();
        if (!controller.FindState(name)) Error(Child(at, key), "no state " + Quote(name));
      };
      state("from", transition.from, true);
      state("to", transition.to, false);
      if (t.contains("trigger")) Text(t["trigger"], Child(at, "trigger"), transition.trigger);
      // `from` is also empty after a failed read, so the count is tested first to avoid a second
      // message. From "Shoot" a missing trigger is fine; from "*" it is not.
      if (d_.count() == before && transition.from.empty() && transition.trigger.empty())
        Error(at, "a transition from any state (\"*\") needs a trigger");
      if (d_.count() == before) controller.transitions.push_back(std::move(transition));
    }
  }

  const ContentLibrary& library_;
  std::string file_;
  Diagnostics& d_;
  // The clips that read without problems, by name.
  std::map<std::string, AnimationClip> clips_;
  std::set<std::string> named_;  // every clip of the file, broken ones too: those said what is wrong already
};

// The outcome of one read. A broken file has a null controller and its problems, kept so that they
// can be repeated to later callers.
struct CachedFile {
  std::shared_ptr<const AnimatorController> controller;
  std::vector<Problem> problems;
};

// By absolute path, so that content folders read side by side stay apart.
std::map<std::string, CachedFile, std::less<>>& Cache() {
  // Entries are not removed or replaced, so a file edited after its first read keeps its first
  // result until the program ends.
  static std::map<std::string, CachedFile, std::less<>> files;
  return files;
}

}  // namespace

std::shared_ptr<const AnimatorController> ParseAnimation(const ContentLibrary& library, std::string_view text,
                                                         const std::string& file, Diagnostics& diagnostics) {
  auto json = detail::ParseJson(text, file, diagnostics);
  if (!json) return nullptr;
  // The reader lasts for this one call; the controller holds its own copies of the clips.
  return AnimationReader(library, file, diagnostics).Read(*json);
}

std::shared_ptr<const AnimatorController> LoadAnimationFile(const ContentLibrary& library, const std::string& path,
                                                            Diagnostics& diagnostics) {
  // Makes "a/../b.anim.json" and "b.anim.json" one entry. This works on the text of the path and
  // does not follow links on disk.
  auto full = (library.contentDir() / path).lexically_normal();
  auto it = Cache().find(full.string());
  if (it == Cache().end()) {
    std::string shown = library.DisplayName(full);
    // A Diagnostics of its own, so that the entry stores this file's problems and not what the
    // caller had gathered before.
    Diagnostics found;
    std::shared_ptr<const AnimatorController> controller;
    if (auto text = detail::ReadTextFile(full, shown, found)) controller = ParseAnimation(library, *text, shown, found);
    // Failures are stored too, so a broken or unreadable file is not read again.
    it = Cache().emplace(full.string(), CachedFile{controller, found.problems()}).first;
  }
  const CachedFile& cached = it->second;
  // Also runs after a first read, whose problems have so far gone only to `found`.
  for (const Problem& p : cached.problems) diagnostics.Error(p.file, p.location, p.message);
  // Stands outside the branch for new entries, because the file may have been cached by a library
  // that only checks, which loads no sprites.
  if (cached.controller && !library.checkOnly()) {
    // Frames load with the scene, not the first time they show.
    for (const AnimatorState& state : cached.controller->states) {
      // A state read from a file fills either its clip or its poses, so one of these two loops
      // finds nothing.
      for (const std::string& frame : state.clip.frames) Sprite::Load(frame);
      for (const BlendPose& pose : state.poses)
        for (const std::string& frame : pose.clip.frames) Sprite::Load(frame);
    }
  }
  return cached.controller;
}

const FieldType& FieldTraits<std::shared_ptr<const AnimatorController>>::Type() {
  // Built on the first call and shared by all later ones, so the returned reference stays good.
  static const FieldType type = [] {
    FieldType t = AssetPathType(AssetKind::Animation);
    t.readAsset = [](void* field, const std::string& path, const ContentLibrary& library, Diagnostics& diagnostics) {
      auto& controller = *static_cast<std::shared_ptr<const AnimatorController>*>(field);
      // An empty path clears the field and counts as success. A broken file also leaves the field
      // null but gives false.
      controller = path.empty() ? nullptr : LoadAnimationFile(library, path, diagnostics);
      return path.empty() || controller != nullptr;
    };
    return t;
  }();
  return type;
}

}  // namespace bs::content

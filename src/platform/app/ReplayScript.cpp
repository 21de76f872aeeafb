#include "platform/app/ReplayScript.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/core/RegularFile.h"

namespace bs {
namespace {

using nlohmann::json;

// Thrown inside the parser only; Parse turns it into the error line.
struct ScriptError {
  // The path to the faulty value, such as actions[3].screen; empty when the fault is in the
  // document as a whole.
  std::string where;
  std::string message;
};

// Since this never returns, callers use a value straight after its check, and Phase can end on a
// call to it.
[[noreturn]] void Fail(const std::string& where, std::string message) { throw ScriptError{where, std::move(message)}; }

// Error messages quote what they found, cut short: a line, not the file.
constexpr std::size_t kShownLength = 40;

std::string Cut(std::string text, std::size_t length = kShownLength) {
  // The result is at most `length` bytes, dots included: 50 ASCII characters become 37 and "...",
  // while 40 stay whole. UTF-8 continuation bytes (10xxxxxx) move the cut back to the start of
  // their character.
  if (text.size() > length) {
    std::size_t end = length - 3;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // not inside a character
    text = text.substr(0, end) + "...";
  }
  // A key may hold any character once unescaped; the message stays one line.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return text;
}

std::string Quoted(std::string_view text) { return "\"" + Cut(std::string(text)) + "\""; }

// Deep enough for any script; shallow enough that nothing walking the value
// (the messages dump it) runs out of stack. The content files' limit.
constexpr int kMaxDepth = 100;

// Whether brackets outside strings nest deeper than kMaxDepth.
bool NestedTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Strict on purpose of the defaults: a misspelt "hold" is an error here, where ignoring it would
// quietly leave the shot at 0.2 s.
void OnlyKeys(const json& object, const std::string& where, std::initializer_list<std::string_view> allowed,
              const char* what) {
  for (const auto& [key, value] : object.items())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      Fail(where, "unknown key " + Quoted(key) + " for " + what);
}

double Number(const json& object, const std::string& where, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) Fail(where, std::string("needs ") + Quoted(key));
  if (!it->is_number()) Fail(where, Quoted(key) + " must be a number");
  return it->get<double>();
}

// A day at most, as for --seconds.
constexpr double kLongestTime = 86400;

double Seconds(const json& object, const std::string& where, const char* key) {
  double seconds = Number(object, where, key);
  if (seconds < 0) Fail(where, Quoted(key) + " must not be negative");
  if (seconds > kLongestTime) Fail(where, Quoted(key) + " must be at most 86400 seconds");
  return seconds;
}

constexpr double kFarthest = 100000;

Vec2 Point(const json& action, const std::string& where, const char* key) {
  auto it = action.find(key);
  if (it == action.end()) Fail(where, std::string("needs ") + Quoted(key) + " with \"x\" and \"y\"");
  const std::string inner = where + "." + key;
  if (!it->is_object()) Fail(inner, "expected an object with \"x\" and \"y\"");
  OnlyKeys(*it, inner, {"x", "y"}, "a point");
  const double x = Number(*it, inner, "x"), y = Number(*it, inner, "y");
  // Far past any view, in world units or pixels: such an aim only overflows.
  if (!(std::abs(x) <= kFarthest && std::abs(y) <= kFarthest))
    Fail(inner, "\"x\" and \"y\" must be within " + std::to_string(static_cast<int>(kFarthest)) + " of 0");
  return {static_cast<float>(x), static_cast<float>(y)};
}

TouchPhase Phase(const json& value, const std::string& where) {
  static constexpr std::pair<std::string_view, TouchPhase> kPhases[] = {
      {"began", TouchPhase::Began}, {"moved", TouchPhase::Moved},        {"stationary", TouchPhase::Stationary},
      {"ended", TouchPhase::Ended}, {"cancelled", TouchPhase::Canceled}, {"canceled", TouchPhase::Canceled}};
  if (value.is_string())
    for (const auto& [name, phase] : kPhases)
      if (value.get_ref<const std::string&>() == name) return phase;
  Fail(where, "\"touch\" must be one of \"began\", \"moved\", \"stationary\", \"ended\", \"cancelled\"; found " +
                  Cut(value.dump()));
}

// Ten fingers at most, as touch screens count them.
constexpr long long kLastFinger = 9;

ReplayAction ReadAction(const json& a, const std::string& where) {
  if (!a.is_object()) Fail(where, "expected an object, found " + Cut(a.dump()));
  const char* kinds[] = {"tap", "shoot", "touch", "app"};
  const char* kind = nullptr;
  // Goes through all four names even after a match, so that an entry with both "tap" and "shoot"
  // is refused instead of taken as whichever comes first.
  for (const char* k : kinds) {
    if (!a.contains(k)) continue;
    if (kind) Fail(where, "has both " + Quoted(kind) + " and " + Quoted(k) + "; an action does one thing");
    kind = k;
  }
  if (!kind) Fail(where, "needs one of \"tap\", \"shoot\", \"touch\" or \"app\"");

  ReplayAction action;
  const std::string_view k = kind;
  if (k == "tap") {
    OnlyKeys(a, where, {"at", "tap"}, "a tap");
    action.kind = ReplayAction::Kind::Tap;
    // Indexing a const json needs the key to exist; the loop above has found it. The same holds
    // for the lookups in the other branches.
    const json& name = a["tap"];
    if (!name.is_string() || name.get_ref<const std::string&>().empty())
      Fail(where, "\"tap\" must be the name of a button's object");
    action.button = name.get<std::string>();
  } else if (k == "shoot") {
    OnlyKeys(a, where, {"at", "shoot", "hold"}, "a shot");
    action.kind = ReplayAction::Kind::Shoot;
    action.world = Point(a, where, "shoot");
    if (a.contains("hold")) action.hold = Seconds(a, where, "hold");
  } else if (k == "touch") {
    OnlyKeys(a, where, {"at", "touch", "screen", "finger"}, "a touch");
    action.kind = ReplayAction::Kind::Touch;
    action.phase = Phase(a["touch"], where);
    action.screen = Point(a, where, "screen");
    if (a.contains("finger")) {
      const json& finger = a["finger"];
      // The type test must come first: get on a string would throw the library's exception, which
      // the ScriptError handler in Parse does not catch. A value written 1.0 is refused too, as it
      // is not stored as an integer.
      if (!finger.is_number_integer() || finger.get<long long>() < 0 || finger.get<long long>() > kLastFinger)
        Fail(where, "\"finger\" must be a whole number from 0 to 9");
      // A screen says a finger went away only by lifting it.
      if (action.phase == TouchPhase::Canceled) Fail(where, "a finger ends \"ended\", not \"cancelled\"");
      action.finger = finger.get<int>();
    }
  } else {
    OnlyKeys(a, where, {"at", "app"}, "an app event");
    action.kind = ReplayAction::Kind::App;
    const json& to = a["app"];
    const bool known = to.is_string() && (to == "background" || to == "foreground");
    if (!known) Fail(where, "\"app\" must be \"background\" or \"foreground\"");
    action.background = to == "background";
  }
  // Required for all four kinds, and read last, so a fault in the action itself is reported before
  // a missing time.
  action.at = Seconds(a, where, "at");
  return action;
}

}  // namespace

std::optional<ReplayScript> ReplayScript::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code ignored;
  if (std::filesystem::is_directory(file, ignored)) {
    error = file.string() + ": is a folder, not a replay file";
    return std::nullopt;
  }
  // A FIFO or a device in its place must neither stall the run nor fill memory.
  std::string text, why;
  if (RegularFile::Read(file, kMaxBytes, text, why) != RegularFile::Status::Ok) {
    error = file.string() + ": cannot be read (" + why + ")";
    return std::nullopt;
  }
  return Parse(text, file.string(), error);
}

std::optional<ReplayScript> ReplayScript::Parse(std::string_view text, const std::string& source, std::string& error) {
  // Checked before parsing, in one pass: the parser's own depth callback
  // runs at every value and made long scripts quadratic.
  if (NestedTooDeep(text)) {
    error = source + ": nested more than " + std::to_string(kMaxDepth) + " levels deep";
    return std::nullopt;
  }
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    std::string why = e.what();
    if (auto cut = why.find("] "); cut != std::string::npos) why.erase(0, cut + 2);  // the library's error code
    // The parser's message ends with the text it last read, which may be long.
    error = source + ": not valid JSON: " + Cut(why, 4 * kShownLength);
    return std::nullopt;
  } catch (const json::exception&) {
    // Such as 1e400, or an integer of 400 digits.
    error = source + ": not valid JSON: a number out of range";
    return std::nullopt;
  }
  ReplayScript script;
  try {
    if (!doc.is_object()) Fail("", "expected an object {\"actions\": [...]}");
    OnlyKeys(doc, "", {"actions"}, "a replay");
    auto list = doc.find("actions");
    if (list == doc.end()) Fail("", "needs \"actions\", a list of actions");
    if (!list->is_array()) Fail("", "\"actions\" must be a list");
    for (std::size_t i = 0; i < list->size(); ++i)
      script.actions_.push_back(ReadAction((*list)[i], "actions[" + std::to_string(i) + "]"));
  } catch (const ScriptError& e) {
    error = source + ": " + (e.where.empty() ? "" : e.where + ": ") + e.message;
    return std::nullopt;
  }
  std::stable_sort(script.actions_.begin(), script.actions_.end(),
                   [](const ReplayAction& a, const ReplayAction& b) { return a.at < b.at; });
  return script;
}

}  // namespace bs

/*
 * Dispatches calls by name, first to the object itself and then to its components through
 * Reflection. WiredEvent::Invoke runs its data calls this way or on one named component type, and
 * a call that nothing takes only logs a warning.
 */
#include "platform/core/WiredEvent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bs {
namespace {

bool CallOnObject(GameObject& target, std::string_view method, const MethodArg& arg) {
  if (method == "SetActive") {
    // SetActive with an argument that is not a bool is not taken here, so SendMessage goes on to
    // the components.
    if (auto* v = std::get_if<bool>(&arg)) {
      target.SetActive(*v);
      return true;
    }
  }
  return false;
}

}  // namespace

bool SendMessage(GameObject& target, std::string_view method, const MethodArg& arg) {
  if (CallOnObject(target, method, arg)) return true;
  for (std::size_t i = 0; i < target.components().size(); ++i)
    if (Reflection::Invoke(*target.components()[i], method, arg)) return true;
  return false;
}

void WiredEvent::Invoke() const {
  // Copies: a listener may rewire this event while it runs.
  auto calls = calls_;
  for (const Call& call : calls) {
    // Resolved just before each call, because an earlier call may have ended this target.
    GameObject* target = call.target.get();
    if (!target) {
      Log::Warning("wired call " + call.method + " skipped: its target is gone");
      continue;
    }
    bool done = false;
    if (call.component.empty()) {
      done = SendMessage(*target, call.method, call.arg);
    } else if (const auto* type = Reflection::FindType(call.component)) {
      if (Component* c = type->find(*target)) done = Reflection::Invoke(*c, call.method, call.arg);
    }
    if (!done)
      Log::Warning("wired call " + call.component + "." + call.method + " on '" + target->name() + "' found no method");
  }
  // Copied only now, so a listener added by a wired call still runs this time, while one added by
  // a listener waits for the next Invoke.
  auto listeners = listeners_;
  for (auto& l : listeners) l();
}

}  // namespace bs

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace bs {

class GameObject;

// An event whose listeners are part of the level data (button clicks, a rope's
// onRopeCut, a push button's pushedEvent, animation timeline events), plus
// listeners added in code. Invoked with no arguments; each wired call may pass
// one basic value of its own.
class WiredEvent {
 public:
  // A call set in data: the method of a component of `target` (by type name),
  // or of the object itself when `component` is empty ("SetActive").
  struct Call {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    MethodArg arg;
  };

  void AddCall(Call call) { calls_.push_back(std::move(call)); }
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  const std::vector<Call>& calls() const { return calls_; }
  bool HasListeners() const { return !calls_.empty() || !listeners_.empty(); }

  // Wired calls first, in data order, then code listeners. A call whose target
  // is gone is skipped with a warning.
  void Invoke() const;

 private:
  std::vector<Call> calls_;
  std::vector<std::function<void()>> listeners_;
};

// Calls a method by name on an object: on the object itself ("SetActive") or on
// the first of its components that has it. False when nothing took the call.
bool SendMessage(GameObject& target, std::string_view method, const MethodArg& arg = {});

}  // namespace bs

#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/Object.h"

namespace bs {

class GameObject;
class Transform;
class Scene;
class Routine;
class Collider2D;
struct Collision2D;
namespace inject {
class Container;
}

// Identifies one started routine so that it can be stopped on its own.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

// A behaviour attached to a scene object. The engine calls the hooks:
// Awake when the object is first active, OnEnable/OnDisable as it becomes
// active-and-enabled or stops being so, Start before the first Update,
// Update/LateUpdate once per frame, FixedUpdate once per physics step, and
// OnDestroy when it goes. Injection (Inject) runs before Awake.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Runs the routine at once up to its first wait; it then belongs to this
  // component and ends when the object is deactivated or destroyed. Another
  // component's member coroutine may be started here too: it also ends when
  // that component is destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Calls `call` once, `seconds` of game time from now, unless the component
  // is destroyed first or CancelInvoke is called.
  void Invoke(std::function<void()> call, float seconds);
  void CancelInvoke();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The game is closing (window closed or the run ended); scenes still exist.
  virtual void OnApplicationQuit() {}

  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}

  // Calls this component's injection method with what the container resolves.
  virtual void Inject(inject::Container&) {}

  // Engine-side lifecycle state.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool enabledCalled() const { return enabledCalled_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineScheduler;

  static constexpr std::uint8_t kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4, kAllHooks = 7;
  // A class that does not declare a hook itself, nor any base between it and
  // Component, names Component's own with &T::Hook. A hook declared out of
  // reach (private) counts as overridden.
  using Hook = void (Component::*)();
  template <class T>
  static constexpr std::uint8_t HooksOf() {
    std::uint8_t hooks = kAllHooks;
    if constexpr (requires { &T::FixedUpdate; })
      if (std::is_same_v<decltype(&T::FixedUpdate), Hook>) hooks &= ~kHookFixedUpdate;
    if constexpr (requires { &T::Update; })
      if (std::is_same_v<decltype(&T::Update), Hook>) hooks &= ~kHookUpdate;
    if constexpr (requires { &T::LateUpdate; })
      if (std::is_same_v<decltype(&T::LateUpdate), Hook>) hooks &= ~kHookLateUpdate;
    return hooks;
  }

  // The component is going: ends the routines it owns and those of its member
  // coroutines that other components run.
  void EndRoutinesForGood();

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  // Which of the frame's hooks the component's class overrides (kHook...), so
  // that the frame loops skip the others; all of them unless it was added as
  // a known class.
  std::uint8_t hooks_ = kAllHooks;
  int routineCount_ = 0;          // live routines started on this component
  int borrowedRoutineCount_ = 0;  // live routines of its member coroutines that others own
};

}  // namespace bs

// Components are always used with their objects; GameObject.h also defines
// Component::GetComponent.
#include "platform/core/GameObject.h"

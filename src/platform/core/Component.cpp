/*
 * Connects a component to what acts on it: changes of the enabled flag go to the owner's scene,
 * routines and delayed calls to the running engine's scheduler. Engine::Get aborts when there is
 * no engine, so these scheduler calls need a live one unless a guard returns first.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"

namespace bs {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

// The flag is stored before the scene is told, so isActiveAndEnabled already gives the new answer
// there. Without an owner, or once destroyed, only the flag changes.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || destroyed_) return;
  if (enabled)
    owner_->scene().EnableComponent(*this);
  else
    owner_->scene().DisableComponent(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!owner_ || destroyed_ || !owner_->activeInHierarchy()) {
    Log::Warning("Routine couldn't be started because the game object '" +
                 (owner_ ? owner_->name() : std::string("?")) + "' is inactive!");
    // The empty id converts to false, which is how a caller can tell that nothing was started.
    return {};
  }
  return Engine::Get().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Engine::Get().routines().Stop(id); }

void Component::StopAllRoutines() {
  // The count spares a component without routines the call into the engine.
  if (routineCount_ > 0) Engine::Get().routines().StopAll(*this);
}

void Component::EndRoutinesForGood() {
  StopAllRoutines();
  if (borrowedRoutineCount_ > 0) Engine::Get().routines().StopBorrowed(*this);
}

void Component::Invoke(std::function<void()> call, float seconds) {
  Engine::Get().routines().Invoke(*this, std::move(call), seconds);
}

void Component::CancelInvoke() { Engine::Get().routines().CancelInvoke(*this); }

}  // namespace bs

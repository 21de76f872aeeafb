/*
 * Turns each request for a tween into a record held by the current TweenSystem and gives the
 * caller a handle to it. Start acquires the record and fills in what all kinds share, then the
 * calling function adds its own end values, texts or setter. Without a system, starting a tween
 * logs an error and returns a default handle, while killing and counting quietly give 0 or do
 * nothing.
 */
#include "platform/tween/Tween.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TextTyping.h"
#include "platform/tween/TweenSystem.h"

namespace bs {
namespace {

// Null means no record was acquired and the handle is unchanged, so callers must test the result
// before filling in their fields.
TweenRecord* Start(TweenKind kind, const Object* target, float duration, TweenHandle& handle) {
  TweenSystem* system = TweenSystem::Current();
  if (!system) {
    Log::Error("a tween was started without a TweenSystem; add one to the engine");
    return nullptr;
  }
  TweenRecord& r = system->Acquire(handle);
  r.kind = kind;
  // Kept beside the reference so that a tween started with no owner can be told apart from one
  // that was given a target.
  r.hasTarget = target != nullptr;
  r.target = const_cast<Object*>(target);  // Ref only reads the handle
  r.duration = duration;
  return &r;
}

// The target recorded is the GameObject, not the Transform. Kill for a Transform goes through
// gameObject() for the same reason, and so reaches tweens started here.
TweenHandle Placement(TweenKind kind, Transform& target, Vec3 to, float duration) {
  TweenHandle handle;
  if (TweenRecord* r = Start(kind, &target.gameObject(), duration, handle)) r->to = to;
  return handle;
}

}  // namespace

TweenHandle Tween::Move(Transform& target, Vec3 worldPosition, float duration) {
  return Placement(TweenKind::Move, target, worldPosition, duration);
}

TweenHandle Tween::MoveLocal(Transform& target, Vec3 localPosition, float duration) {
  return Placement(TweenKind::MoveLocal, target, localPosition, duration);
}

TweenHandle Tween::Scale(Transform& target, Vec3 localScale, float duration) {
  return Placement(TweenKind::Scale, target, localScale, duration);
}

TweenHandle Tween::PunchScale(Transform& target, Vec3 punch, float duration, int vibrato, float elasticity) {
  TweenHandle handle = Placement(TweenKind::PunchScale, target, punch, duration);
  // Placement returns only the handle, so the record is looked up again to add what only a punch
  // has. Linear replaces whatever ease the record came with.
  if (TweenRecord* r = TweenSystem::Current() ? TweenSystem::Current()->Find(handle) : nullptr) {
    r->ease = Ease::Linear;
    r->vibrato = vibrato;
    r->elasticity = elasticity;
  }
  return handle;
}

TweenHandle Tween::Number(const Object* owner, float from, float to, float duration,
                          std::function<void(float)> setter) {
  TweenHandle handle;
  if (TweenRecord* r = Start(TweenKind::Number, owner, duration, handle)) {
    // A single number travels in x, which lets it use the same from and to fields as the vector
    // tweens.
    r->from = {from, 0, 0};
    r->to = {to, 0, 0};
    r->onNumber = std::move(setter);
  }
  return handle;
}

TweenHandle Tween::Text(const Object* owner, std::string from, std::string to, float duration,
                        std::function<void(std::string_view)> setter, bool richText) {
  TweenHandle handle;
  if (TweenRecord* r = Start(TweenKind::Text, owner, duration, handle)) {
    r->fromText = std::move(from);
    r->toText = std::move(to);
    r->richText = richText;
    // Counted from the stored text, as the parameter has been moved from by now. "<b>Hi</b>"
    // counts 2 characters with rich text and 9 without.
    r->textLength = TypedLength(r->toText, richText);
    // Room for the longest text it will show, so typing never allocates.
    r->shownText.reserve(r->fromText.size() + r->toText.size());
    r->onText = std::move(setter);
  }
  return handle;
}

// The count comes from the system's KillTarget; complete is passed through unchanged.
int Tween::Kill(const Object& target, bool complete) {
  TweenSystem* system = TweenSystem::Current();
  return system ? system->KillTarget(target, complete) : 0;
}

int Tween::Kill(Transform& target, bool complete) { return Kill(target.gameObject(), complete); }

void Tween::KillAll() {
  if (TweenSystem* system = TweenSystem::Current()) system->KillAll();
}

int Tween::RunningCount() {
  TweenSystem* system = TweenSystem::Current();
  return system ? system->runningCount() : 0;
}

}  // namespace bs

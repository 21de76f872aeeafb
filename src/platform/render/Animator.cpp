/*
 * Moves a playhead through the current state each frame and turns its position into method calls,
 * transform offsets and a sprite. Tick keeps a fixed order: triggered transition, clock, events
 * passed, end-of-clip transition, pose. The pointer state_ leads into the controller's own
 * records, and null means nothing plays. Offsets are added to a rest placement captured on first
 * use rather than to the current placement, so they don't pile up from frame to frame.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/WiredEvent.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace bs {
namespace {
// No offset and a scale of 1: stands in for a missing track, leaving the object at rest.
const TransformKey kIdentity{};

// Maps state time to clip time: for a length of 2, time 5 becomes 1 in a looping clip and 2 in any
// other.
float ClipTime(const AnimationClip& clip, float t) {
  if (clip.length <= 0) return 0;
  return clip.loop ? std::fmod(t, clip.length) : std::min(t, clip.length);
}

// Holds the first key before its time and the last key after its time.
TransformKey Sample(const TransformTrack& track, float t) {
  const auto& keys = track.keys;
  if (keys.empty()) return kIdentity;
  if (t <= keys.front().time) return keys.front();
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const TransformKey& a = keys[i - 1];
      const TransformKey& b = keys[i];
      float span = b.time - a.time;
      // The earlier tests leave t after key a: with keys at 1 and 3, t = 1.5 gives w = 0.25.
      float w = span > 0 ? (t - a.time) / span : 1;
      TransformKey k;
      k.time = t;
      k.position = a.position + (b.position - a.position) * w;
      k.rotation = Lerp(a.rotation, b.rotation, w);
      k.scale = a.scale + (b.scale - a.scale) * w;
      return k;
    }
  }
  return keys.back();
}

// A weight of 0 gives a and 1 gives b; the result's time stays 0, as applying a pose doesn't read
// it.
TransformKey Blend(const TransformKey& a, const TransformKey& b, float w) {
  TransformKey k;
  k.position = a.position + (b.position - a.position) * w;
  k.rotation = Lerp(a.rotation, b.rotation, w);
  k.scale = a.scale + (b.scale - a.scale) * w;
  return k;
}

const TransformTrack* TrackFor(const AnimationClip& clip, const std::string& path) {
  for (const TransformTrack& t : clip.tracks)
    if (t.path == path) return &t;
  return nullptr;
}
}  // namespace

// Setting a trigger twice before it is used still counts as once.
void Animator::SetTrigger(std::string_view name) {
  if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::SetFloat(std::string_view name, float value) {
  for (auto& [n, v] : floats_)
    if (n == name) {
      v = value;
      return;
    }
  floats_.emplace_back(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
  for (auto& [n, v] : floats_)
    if (n == name) return v;
  return 0;
}

// The empty name is static because the caller gets a reference that must outlive this call.
const std::string& Animator::currentStateName() const {
  static const std::string none;
  return state_ ? state_->name : none;
}

// An unknown name leaves the current state playing. Triggers already set stay set and can move the
// new state on at the next Tick.
bool Animator::Play(std::string_view stateName) {
  const AnimatorState* s = controller ? controller->FindState(stateName) : nullptr;
  if (!s) {
    Log::Error("Animator on '" + gameObject().name() + "': no state '" + std::string(stateName) + "'");
    return false;
  }
  Enter(s);
  return true;
}

void Animator::Enter(const AnimatorState* state) {
  state_ = state;
  time_ = 0;
  // Lets the next Tick fire events placed at time 0.
  firstTick_ = true;
}

void Animator::OnEnable() {
  // A pooled object shown again starts from the default state, as new.
  triggers_.clear();
  // Cleared first, so that without a controller or states Tick has nothing to run. Float
  // parameters, unlike triggers, survive being disabled.
  state_ = nullptr;
  if (!controller || controller->states.empty()) return;
  const AnimatorState* first =
      controller->defaultState.empty() ? &controller->states.front() : controller->FindState(controller->defaultState);
  if (!first) {
    Log::Error("Animator on '" + gameObject().name() + "': no default state '" + controller->defaultState + "'");
    first = &controller->states.front();
  }
  Enter(first);
}

void Animator::OnDisable() { RestoreRest(); }

void Animator::Update() { Tick(Time::DeltaTime()); }

// Takes the first transition that fits, in the controller's order within each pass, and at most
// one per call.
bool Animator::TakeTransition(bool finishedOnce) {
  // Transitions from this state come before those from any state.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : controller->transitions) {
      bool fromHere = pass == 0 ? t.from == state_->name : t.from.empty();
      if (!fromHere) continue;
      // With a trigger, only the trigger counts, whatever finishedOnce says. Without one, the clip
      // must have finished and `from` must name a state, so an any-state transition always needs a
      // trigger.
      if (t.trigger.empty() ? !finishedOnce || t.from.empty() : !IsTriggerSet(t.trigger)) continue;
      const AnimatorState* target = controller->FindState(t.to);
      // An unknown target is passed over before its trigger is used up, so a later transition can
      // still take that trigger.
      if (!target) continue;
      if (!t.trigger.empty()) ResetTrigger(t.trigger);
      Enter(target);
      return true;
    }
  }
  return false;
}

// A tie keeps the earlier pose: with thresholds 0 and 1, a value of 0.5 picks the first.
const AnimationClip& Animator::ClipForEvents() const {
  if (state_->poses.empty()) return state_->clip;
  float v = GetFloat(state_->blendParameter);
  const BlendPose* best = &state_->poses.front();
  for (const BlendPose& p : state_->poses)
    if (std::fabs(p.threshold - v) < std::fabs(best->threshold - v)) best = &p;
  return best->clip;
}

// Fires events after `from` and up to and including `to`, so adjoining ticks neither repeat nor
// skip one. For a looping clip of length 1 with an event at 0.25, going from 0.9 to 2.3 fires it
// at 1.25 and 2.25.
void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  if (clip.events.empty() || to <= from) return;
  const float len = clip.length;
  // Each cycle of a looping clip passes every event once.
  long long firstCycle = 0, lastCycle = 0;
  if (clip.loop && len > 0) {
    // The first tick's `from` is just below 0; unclamped, it would start at cycle -1, whose end
    // falls at time 0.
    firstCycle = static_cast<long long>(std::floor(std::max(from, 0.0f) / len));
    lastCycle = static_cast<long long>(std::floor(to / len));
  }
  for (long long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
    for (const AnimationEvent& e : clip.events) {
      float at = static_cast<float>(cycle) * len + e.time;
      if (at <= from || at > to || (!clip.loop && e.time > len)) continue;
      if (!SendMessage(gameObject(), e.method, e.arg))
        Log::Warning("Animator on '" + gameObject().name() + "': no component takes the event '" + e.method + "'");
      if (!isActiveAndEnabled() || !state_) return;  // the event ended this animation
    }
  }
}

// Also the place where a called method may disable this component or play another state, so state_
// is read again after the events.
void Animator::Tick(float dt) {
  if (!controller || !state_) return;
  TakeTransition(false);
  // Events at exactly `from` are left out, so starting slightly below 0 lets those at time 0 fire.
  float prev = firstTick_ ? -1e-6f : time_;
  firstTick_ = false;
  time_ += dt * speed * state_->speed;
  FireEvents(ClipForEvents(), prev, time_);
  // Disabling has already restored the rest placement; applying a pose now would move the objects
  // again.
  if (!isActiveAndEnabled() || !state_) return;
  const AnimationClip& main = state_->poses.empty() ? state_->clip : state_->poses.front().clip;
  // A blended state's end is measured by its first pose's clip. The clock isn't wrapped, so a
  // looping state tries again every tick after its first cycle. Triggers count here too, including
  // one just set by an event.
  if (main.length > 0 && time_ >= main.length) TakeTransition(true);
  ApplyPose();
}

// Captures the placement before the first offset is applied. The pointer leads into rests_ and
// holds only until another entry is added or the list is cleared.
Animator::Rest* Animator::RestOf(const std::string& path) {
  for (auto& [p, rest] : rests_)
    if (p == path) return rest.transform ? &rest : nullptr;
  Transform* t = path.empty() ? &transform() : transform().Find(path);
  if (!t) Log::Warning("Animator on '" + gameObject().name() + "': no object at '" + path + "'");
  Rest rest{t, {}, 0, {1, 1, 1}};
  if (t) rest = {t, t->localPosition(), t->localRotation(), t->localScale()};
  // A failed lookup is stored too, with a null transform, so the search and its warning aren't
  // repeated every frame.
  rests_.emplace_back(path, rest);
  return t ? &rests_.back().second : nullptr;
}

// Clearing the list also means the next use captures the placement the objects have by then.
void Animator::RestoreRest() {
  for (auto& [path, rest] : rests_) {
    if (!rest.transform) continue;
    rest.transform->SetLocalPosition(rest.position);
    rest.transform->SetLocalRotation(rest.rotation);
    rest.transform->SetLocalScale(rest.scale);
  }
  // Children may be gone before the next use; look them up again then.
  rests_.clear();
}

// Touches only objects with a track in one of the chosen clips.
void Animator::ApplyPose() {
  auto apply = [this](const std::string& path, const TransformKey& k) {
    Rest* rest = RestOf(path);
    if (!rest) return;
    rest->transform->SetLocalPosition(rest->position + k.position);
    rest->transform->SetLocalRotation(rest->rotation + k.rotation);
    rest->transform->SetLocalScale(Vec3::Scale(rest->scale, k.scale));
  };

  const AnimationClip* a = &state_->clip;
  const AnimationClip* b = a;
  float w = 0;
  if (!state_->poses.empty()) {
    const auto& poses = state_->poses;
    float v = GetFloat(state_->blendParameter);
    // Ends at the last pose whose threshold is not above v, or at the first pose when v lies below
    // them all.
    std::size_t i = 0;
    while (i + 1 < poses.size() && poses[i + 1].threshold <= v) ++i;
    a = b = &poses[i].clip;
    // With thresholds 0, 1 and 3, a value of 2 blends the second and third poses at w = 0.5.
    // Beyond either end a single pose shows alone.
    if (i + 1 < poses.size() && v > poses[i].threshold) {
      b = &poses[i + 1].clip;
      float span = poses[i + 1].threshold - poses[i].threshold;
      w = span > 0 ? Clamp01((v - poses[i].threshold) / span) : 0;
    }
  }

  for (const TransformTrack& track : a->tracks) {
    const TransformTrack* other = TrackFor(*b, track.path);
    TransformKey ka = Sample(track, ClipTime(*a, time_));
    // An object the other clip doesn't animate fades towards its rest placement. Each clip is
    // sampled by its own length and looping.
    TransformKey kb = other ? Sample(*other, ClipTime(*b, time_)) : kIdentity;
    apply(track.path, Blend(ka, kb, w));
  }
  // Tracks found only in b were missed above; they fade in from rest.
  if (b != a)
    for (const TransformTrack& track : b->tracks)
      if (!TrackFor(*a, track.path)) apply(track.path, Blend(kIdentity, Sample(track, ClipTime(*b, time_)), w));

  const AnimationClip& shown = w < 0.5f ? *a : *b;
  if (shown.frames.empty()) return;
  Transform* holder = shown.spritePath.empty() ? &transform() : transform().Find(shown.spritePath);
  auto* sr = holder ? holder->gameObject().GetComponent<SpriteRenderer>() : nullptr;
  if (!sr) return;
  float t = ClipTime(shown, time_);
  auto n = shown.frames.size();
  // Four frames over a length of 2 at t = 1.1 give 2.2, so index 2.
  auto index = shown.length > 0 ? static_cast<std::size_t>(t / shown.length * static_cast<float>(n)) : 0;
  // A clip held at its end has t equal to its length, which gives n, one past the last frame.
  if (index >= n) index = n - 1;
  // Sprite::Load finds loaded sprites without touching the disk.
  sr->sprite = Sprite::Load(shown.frames[index]);
}

}  // namespace bs
